/*
 * Steers by world-axis rays and exact quarter-turn angles: Update looks, picks a turn or a move,
 * then applies the move. The move in _lastDirection outlives the frame, so whenever the table
 * picks none, as on a side wall with neither floor nor ceiling in reach, the object carries on as
 * before. The sign in _direction chooses between the two ways round.
 */
#include "enemies/creatures/ai_interior_climb.h"

#include "platform/core/layers.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

void AIInteriorClimb::Awake() {
    _direction = {GoesRightInitially ? 1.0f : -1.0f, 0};
    // Speed is read only here, so changing it later does not alter the move. Speed 1 gives 0.1 per
    // frame.
    _orgSpeed = Speed / 10;
}

void AIInteriorClimb::ChangeDirection() {
    _direction = {GoesRightInitially ? -1.0f : 1.0f, 0};
    GoesRightInitially = !GoesRightInitially;
    // The stored move is reversed as well, because on a lone side wall Decide sets none and the
    // old one would go on.
    _lastDirection = -_lastDirection;
}

void AIInteriorClimb::Update() {
    Look();
    Decide();
    // 3. along its own axes
    const Vec2 step = GetTransform().TransformDirection(_lastDirection);
    GetTransform().Translate(Vec3{step, 0});
}

// 1. six rays along the world's axes
void AIInteriorClimb::Look() {
    platform::Engine& engine = GetEngine();
    const Vec2 at = GetTransform().Position().xy();
    const auto mask = platform::Layers::Bit(platform::Layers::Platforms) |
                      platform::Layers::Bit(platform::Layers::OneWayPlatforms);
    const auto ray = [&](Vec2 direction, float reach, Color colour) {
        return static_cast<bool>(BriskTools::BriskRayCast(engine, at, direction, reach, mask, true, colour));
    };
    againstLeft = ray({-1, 0}, NearReach, Color::Red());
    againstRight = ray({1, 0}, NearReach, Color::Green());
    farLeft = ray({-1, 0}, FarReach, Color::Red());
    farRight = ray({1, 0}, FarReach, Color::Green());
    againstDown = ray({0, -1}, NearReach, Color::Yellow());
    againstUp = ray({0, 1}, NearReach, Color::Blue());
}

void AIInteriorClimb::Turn(float dx) {
    GetTransform().Rotate(dx * 90);
}

// 2. the table: the angle tests are exact, so a climber turned off the quarter turns keeps
// the move it had.
void AIInteriorClimb::Decide() {
    const float e = GetTransform().EulerZ();
    const float dx = _direction.x;
    const float s = _orgSpeed;
    // Left wins when both sides are in reach, as in a gap narrower than twice NearReach.
    const bool rightOnly = againstRight && !againstLeft;
    if (againstDown && againstUp) {
        GetLog().Info("Stuck");
    } else if (againstDown) {
        if (againstLeft) {
            if (e == 0)
                Turn(dx);
            else if (e == 270 && dx < 0)
                Go({0, -dx * s});
            else if (e == 270)
                Turn(dx);
        } else if (rightOnly) {
            if (e == 0) {
                Turn(dx);
                // The corner takes two frames: with dx 1 and s 0.1, angle 0 turns by 90 and stores
                // {-0.1, 0}; at 90 the next case stores {0.1, 0}.
                Go({-dx * s, 0});
            } else if (e == 90 && dx > 0) {
                Go({dx * s, 0});
            } else if (e == 90) {
                Turn(dx);
            }
        } else {
            Go({dx * s, 0});
        }
    } else if (againstUp) {
        if (againstLeft) {
            if (e == 270 && dx < 0)
                Turn(dx);
            else if (e == 270)
                Go({0, dx * s});
            else if (e == 180 && dx < 0)
                Go({dx * s, 0});
            else if (e == 180)
                Turn(dx);
        } else if (rightOnly) {
            Turn(dx);
        } else {
            Go({dx * s, 0});
        }
    }
}

}  // namespace game
