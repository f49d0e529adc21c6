/*
 * Holds the numbers that the movement, water and pickup code reads through BehaviorParameters().
 * Some fields are working values that play overwrites, so they do not keep their defaults.
 */
#pragma once
// A player character's tuning and capacities. Placed templates set them; these are the defaults.
#include <cstdint>

namespace game {

struct CharacterBehaviorParameters {
    enum class JumpBehavior : std::int32_t {
        CanJumpOnGround = 0,
        CanJumpAnywhere = 1,
        CantJump = 2,
        CanJumpAnywhereAnyNumberOfTimes = 3,
    };

    bool SmoothMovement = true;
    bool UseDefaultAnimator = true;
    float JumpHeight = 3.025f;
    float JumpMinimumAirTime = 0.1f;
    int NumberOfJumps = 3;
    // EnterWater and ExitWater both overwrite this, so the default lasts only until the first
    // swim.
    JumpBehavior JumpRestrictions = JumpBehavior::CanJumpOnGround;
    bool JumpIsProportionalToThePressTime = true;
    float JumpButtonReleaseForce = 12;
    // The speed in use now: RunStart copies SwimmingSpeed into it in water, and RunStop copies
    // WalkSpeed.
    float MovementSpeed = 8;
    float CrouchSpeed = 4;
    float WalkSpeed = 8;
    float RunSpeed = 16;
    float LadderSpeed = 2;
    float SwimmingSpeed = 7;
    float DashDuration = 0.15f;
    float DashForce = 5;
    float DashCooldown = 2;
    float WallJumpForce = 3;
    float WallClingingSlowFactor = 0.6f;
    float SwimmingSlowFallFactor = 0.6f;
    float SwimmingSlowJumpFactor = 0.6f;
    int MaxHealth = 90;  // replaced when the scene starts
    int MaxGems = 599;
    int MaxSpecialGems = 200;
    int MaxWeapon = 0;
    float PickupDuration = 0.96f;
};

}  // namespace game
