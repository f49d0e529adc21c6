#pragma once
// The layout rectangle of a UI object, placed in its parent's rectangle (or the canvas):
// anchors are fractions of the parent's rectangle, the pivot a fraction of this one, the
// anchored position the pivot's offset from the anchors' reference point, and the size
// delta what the rectangle adds to the anchors' span. Scale is the object's local x/y
// scale, applied about the pivot. Canvas units are y up; "world" is screen pixels, origin
// bottom-left, y up.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition{};
    Vec2 SizeDelta{100, 100};

    Vec2 Scale() const;
    void SetScale(Vec2 scale);
    // Fills the parent: anchors at the corners, no size delta.
    void Stretch();

    // This rectangle relative to its own pivot, unscaled.
    Rect LocalRect() const;
    Vec2 Size() const { return {LocalRect().width, LocalRect().height}; }
    // The rectangle on its canvas, in canvas units, and on the screen, in pixels.
    Rect CanvasRect() const;
    Rect WorldRect() const;
    // The pivot on the screen; setting it moves the anchored position.
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 screenPoint);

    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // The screen point relative to the pivot, in this rectangle's own units.
    Vec2 ScreenToLocalPoint(Vec2 screenPoint) const;

    Canvas* GetCanvas() const;

private:
    struct Affine {
        Vec2 offset{};
        Vec2 scale{1, 1};
        Vec2 Apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    };
    // Maps points relative to this pivot into canvas units.
    Affine ToCanvas() const;
    const RectTransform* ParentRect() const;
};

}  // namespace platform
