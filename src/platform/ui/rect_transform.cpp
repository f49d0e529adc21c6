/*
 * Turns anchors, pivot and size delta into rectangles by recursing through the parents up to the
 * canvas, whose own rectangle starts at 0,0. LocalRect gives the size around the pivot, and
 * ToCanvas an offset and scale without rotation; CanvasRect joins the two, and the world methods
 * multiply by the canvas's scale factor. Nothing is cached, so a changed ancestor counts from the
 * next call.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace platform {

Vec2 RectTransform::Scale() const {
    Vec3 s = GetTransform().LocalScale();
    return {s.x, s.y};
}

void RectTransform::SetScale(Vec2 scale) {
    Vec3 s = GetTransform().LocalScale();
    GetTransform().SetLocalScale({scale.x, scale.y, s.z});
}

void RectTransform::Stretch() {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    SizeDelta = {0, 0};
    AnchoredPosition = {0, 0};
}

const RectTransform* RectTransform::ParentRect() const {
    if (GetComponent<Canvas>()) return nullptr;  // a canvas is the root of its tree
    // Ancestors without a RectTransform are skipped, and the nearest one that has it serves as the
    // parent.
    for (Object* p = GetObject().Parent(); p; p = p->Parent())
        if (auto* r = p->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Rect RectTransform::LocalRect() const {
    if (auto* canvas = GetComponent<Canvas>()) {
        Vec2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    const RectTransform* parent = ParentRect();
    Vec2 parentSize = parent ? parent->Size() : Vec2{};
    // Anchors 0 to 1 in a parent 960 wide with a size delta of -20 give a width of 940; with a
    // pivot of 0.5 the rectangle starts at -470. Where both anchors coincide, the size is just the
    // delta.
    Vec2 size{(AnchorMax.x - AnchorMin.x) * parentSize.x + SizeDelta.x,
              (AnchorMax.y - AnchorMin.y) * parentSize.y + SizeDelta.y};
    return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

RectTransform::Affine RectTransform::ToCanvas() const {
    if (GetComponent<Canvas>()) return {};
    const RectTransform* parent = ParentRect();
    Affine up = parent ? parent->ToCanvas() : Affine{};
    Rect pr = parent ? parent->LocalRect() : Rect{};
    // The reference point lies between the anchors at the pivot's fraction. It is measured from
    // the parent's pivot, as the parent's ToCanvas expects.
    Vec2 reference{pr.x + pr.width * mathf::LerpUnclamped(AnchorMin.x, AnchorMax.x, Pivot.x),
                   pr.y + pr.height * mathf::LerpUnclamped(AnchorMin.y, AnchorMax.y, Pivot.y)};
    Vec2 pivotInParent = reference + AnchoredPosition;
    Vec2 s = Scale();
    return {up.Apply(pivotInParent), {up.scale.x * s.x, up.scale.y * s.y}};
}

Rect RectTransform::CanvasRect() const {
    Affine a = ToCanvas();
    Rect r = LocalRect();
    Vec2 p0 = a.Apply({r.x, r.y});
    Vec2 p1 = a.Apply({r.xMax(), r.yMax()});
    // A negative scale swaps the corners, so the smaller coordinate and the absolute size keep the
    // rectangle upright.
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
}

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::WorldRect() const {
    Rect r = CanvasRect();
    Canvas* canvas = GetCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 RectTransform::WorldPosition() const {
    Canvas* canvas = GetCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    return ToCanvas().Apply({0, 0}) * s;
}

void RectTransform::SetWorldPosition(Vec2 screenPoint) {
    Vec2 delta = screenPoint - WorldPosition();
    const RectTransform* parent = ParentRect();
    Affine up = parent ? parent->ToCanvas() : Affine{};
    Canvas* canvas = GetCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    // Converts pixels to canvas units, then to the parent's units: 30 pixels at a canvas scale of
    // 1.5 under a parent scaled by 2 move it by 10. An axis the parent scales to zero stays put.
    if (up.scale.x != 0) AnchoredPosition.x += delta.x / s / up.scale.x;
    if (up.scale.y != 0) AnchoredPosition.y += delta.y / s / up.scale.y;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const { return WorldRect().Contains(screenPoint); }

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screenPoint) const {
    Canvas* canvas = GetCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    Affine a = ToCanvas();
    Vec2 p = screenPoint / s;
    // Undoes ToCanvas; an axis with zero scale can't be inverted and gives 0.
    return {a.scale.x != 0 ? (p.x - a.offset.x) / a.scale.x : 0, a.scale.y != 0 ? (p.y - a.offset.y) / a.scale.y : 0};
}

}  // namespace platform
