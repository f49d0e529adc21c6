/*
 * Moves a platform round the four corners of a square. Start picks a side from where the platform
 * stands and puts it on the corner ending that side; each physics step then moves it along the
 * side or, at the corner, turns it to the next. targetState ties the parts together, choosing
 * direction, corner and arrival test.
 */
#include "level_objects/platforms/rotating_platform.h"

#include <string>

#include "platform/physics/physics.h"

namespace game {

using platform::Vec3;

namespace {
std::string VectorText(Vec3 v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}
}  // namespace

void RotatingPlatform::Start() {
    Vec3 position = GetTransform().Position();
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    // The cast has distance 0, so it tests the circle of size Radius around the platform.
    platform::RaycastHit2D hit = physics.CircleCast(position.xy(), Radius, {1, 0}, 0, PivotLayer);
    // Without a pivot every corner stays at the origin.
    if (hit) {
        Vec3 pivot = hit.GetTransform()->Position();
        GetLog().Info("Pivot pos is " + VectorText(pivot));
        targetPosition[0] = pivot + Vec3(Radius, -Radius, 0);
        targetPosition[1] = pivot + Vec3(-Radius, -Radius, 0);
        targetPosition[2] = pivot + Vec3(-Radius, Radius, 0);
        targetPosition[3] = pivot + Vec3(Radius, Radius, 0);
        // x decides first, and y counts only when x is equal. With the pivot at (0, 0) and Radius
        // 2, a platform at (1, 5) takes side 0 and lands on (2, -2).
        if (position.x > pivot.x) targetState = 0;
        else if (position.x < pivot.x) targetState = 2;
        else targetState = position.y > pivot.y ? 1 : 3;
    } else {
        targetState = position.x > 0 ? 0 : position.x < 0 ? 2 : position.y > 0 ? 1 : 3;
    }
    Vec3 corner = targetPosition[targetState];
    GetTransform().SetPosition({corner.x, corner.y, position.z});
    GetLog().Info("Target state is " + std::to_string(targetState));
}

void RotatingPlatform::FixedUpdate() {
    Direction = SideDirection(targetState);
    if (!ReachedCorner()) {
        GetTransform().Translate(Direction * (Speed * GetTime().DeltaTime()));
        return;
    }
    Vec3 p = GetTransform().Position();
    Vec3 corner = targetPosition[targetState];
    // Even sides are vertical, so only y can have overshot: a y of -2.01 goes back to -2 before
    // the platform turns left, and the overshoot doesn't build up lap after lap.
    if (targetState % 2 == 0) p.y = corner.y;
    else p.x = corner.x;
    GetTransform().SetPosition(p);
    targetState = (targetState + 1) % 4;
}

Vec3 RotatingPlatform::SideDirection(int side) {
    switch (side) {
        case 0: return {0, -1, 0};
        case 1: return {-1, 0, 0};
        case 2: return {0, 1, 0};
        default: return {1, 0, 0};
    }
}

bool RotatingPlatform::ReachedCorner() const {
    Vec3 p = GetTransform().Position();
    Vec3 corner = targetPosition[targetState];
    switch (targetState) {
        // Standing exactly on the corner counts as reached, so the first step after Start turns to
        // side 1, 2, 3 or 0 without moving.
        case 0: return !(p.y > corner.y);
        case 1: return !(p.x > corner.x);
        case 2: return !(p.y < corner.y);
        default: return !(p.x < corner.x);
    }
}

}  // namespace game
