#pragma once
// The tuning of a character controller. Hazards write the active record while the
// character is inside them and restore it from the controller's original record.
#include "platform/core/math.h"

namespace game {

struct BriskControllerParameters {
    platform::Vec2 MaxVelocity{200, 200};  // x both ways, y upwards
    int MaxSpeed = 200;
    float MaximumSlopeAngle = 45;  // degrees from straight up that a side hit may lean
    float Gravity = -15;
    float SpeedAccelerationOnGround = 20;
    float SpeedAccelerationInAir = 5;
    bool Physics2DInteraction = true;
    float Physics2DPushForce = 2;
};

}  // namespace game
