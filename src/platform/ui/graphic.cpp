/*
 * Ensures that a graphic has a rectangle once awake, and applies group alpha to a copy of its
 * colour, leaving the stored one unchanged.
 */
#include "platform/ui/graphic.h"

#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const {
    Color c = color;
    c.a *= CanvasGroup::AlphaOf(GetObject());
    return c;
}

}  // namespace platform
