/*
 * Maps between world units and screen pixels around the camera object's position, with one scale
 * for both axes.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace platform {

float Camera::Aspect() const {
    if (AspectOverride > 0) return AspectOverride;
    return RenderSystem::Of(GetEngine()).Aspect();
}

Rect Camera::ViewRect() const {
    Vec2 c = GetTransform().Position().xy();
    // Half extents: size 10 at aspect 1.5 gives a view 30 wide and 20 high.
    float h = OrthographicSize, w = OrthographicSize * Aspect();
    return {c.x - w, c.y - h, 2 * w, 2 * h};
}

float Camera::PixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size. A screen 540 high at size
    // 10 gives 27 pixels per unit.
    float size = OrthographicSize > 1e-4f ? OrthographicSize : 1e-4f;
    return RenderSystem::Of(GetEngine()).ScreenSize().y / (2 * size);
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    Vec2 screen = RenderSystem::Of(GetEngine()).ScreenSize();
    Vec2 c = GetTransform().Position().xy();
    float k = PixelsPerUnit();
    // Minus on y, because world y runs up and screen y down.
    return {screen.x / 2 + (world.x - c.x) * k, screen.y / 2 - (world.y - c.y) * k};
}

Vec2 Camera::ScreenToWorld(Vec2 p) const {
    Vec2 screen = RenderSystem::Of(GetEngine()).ScreenSize();
    Vec2 c = GetTransform().Position().xy();
    float k = PixelsPerUnit();
    return {c.x + (p.x - screen.x / 2) / k, c.y - (p.y - screen.y / 2) / k};
}

}  // namespace platform
