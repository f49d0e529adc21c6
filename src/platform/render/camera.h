#pragma once
// An orthographic camera. The camera code moves its object; the render system draws what
// the main camera (the one on the object tagged "MainCamera") sees.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Camera : public Component {
public:
    float OrthographicSize = 10;  // half the view height, in world units
    // Fixed width / height; 0 follows the picture.
    float AspectOverride = 0;

    float Aspect() const;
    // The world rectangle in view.
    Rect ViewRect() const;
    Vec2 WorldToScreen(Vec2 world) const;  // screen pixels, top-left origin
    Vec2 ScreenToWorld(Vec2 screen) const;
    float PixelsPerUnit() const;
};

}  // namespace platform
