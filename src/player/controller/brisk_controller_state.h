#pragma once
// What a character controller found in its last physics step.
#include <string>

namespace game {

class BriskControllerState {
public:
    virtual ~BriskControllerState() = default;

    bool IsCollidingRight = false;
    bool IsCollidingLeft = false;
    bool IsCollidingAbove = false;
    bool IsCollidingBelow = false;
    float SlopeAngle = 0;
    bool SlopeAngleOK = false;
    bool OnAMovingPlatform = false;
    bool IsFalling = false;
    bool WasGroundedLastFrame = false;
    bool WasTouchingTheCeilingLastFrame = false;
    bool JustGotGrounded = false;

    bool IsGrounded() const { return IsCollidingBelow; }
    bool HasCollisions() const { return IsCollidingRight || IsCollidingLeft || IsCollidingAbove || IsCollidingBelow; }

    virtual std::string ToString() const;
    // The start of a step: side, ceiling and landing flags cleared, falling assumed. Ground,
    // moving platform and last-step flags carry over.
    virtual void Reset();
};

}  // namespace game
