/*
 * Registers each canvas with the UI system while it lives, and derives its size in canvas units by
 * dividing the screen size by the scale factor.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
    GetEngine().Service<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDestroy() {
    if (auto* ui = GetEngine().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

Vec2 Canvas::ScreenSize() const { return GetEngine().Service<UiSystem>().ScreenSize(); }

float Canvas::ScaleFactor() const {
    Vec2 screen = ScreenSize();
    if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // For a 1920x540 screen against 960x540, w is 1 and h is 0; a match of 0.5 blends them to 0.5,
    // giving a scale of about 1.41.
    float w = std::log2(screen.x / ReferenceResolution.x);
    float h = std::log2(screen.y / ReferenceResolution.y);
    return std::exp2(mathf::LerpUnclamped(w, h, mathf::Clamp01(MatchWidthOrHeight)));
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return ScreenSize() / s;
}

}  // namespace platform
