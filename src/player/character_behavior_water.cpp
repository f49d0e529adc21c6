/*
 * Switches a character between land and water rules. EnterWater and ExitWater work as a pair on
 * the Swimming flag, the controller's slow factors and the jump restriction, and the move and
 * input code reads Swimming to choose strokes and held jumps.
 */
#include "player/character_behavior.h"

#include <cmath>

#include "player/camera_controller.h"
#include "player/controller/brisk_controller.h"

namespace game {

using JumpBehavior = CharacterBehaviorParameters::JumpBehavior;

// --- water --------------------------------------------------------------------------------

void CharacterBehavior::EnterWater(float damage, platform::Color color) {
    auto& state = BehaviorState;
    SetAnimatorBool("Flying", false);
    state.Swimming = true;
    auto& parameters = BehaviorParameters();
    if (_controller) {
        _controller->SlowFall(parameters.SwimmingSlowFallFactor);
        _controller->SlowJump(parameters.SwimmingSlowJumpFactor);
    }
    if (damage != 0) TakePartialDamage(damage, color);
    parameters.JumpRestrictions = JumpBehavior::CanJumpAnywhereAnyNumberOfTimes;
    // Drops any changed speed limit by copying the controller's original one back; ExitWater does
    // the same.
    if (_controller) _controller->Parameters().MaxVelocity = _controller->OriginalParameters().MaxVelocity;
    Permissions.MeleeAttackEnabled = true;
    state.CoveredInSpores = false;  // water washes the spores off
    if (IsPlayerOne() && _camera) _camera->ResetLookUpDown();
}

void CharacterBehavior::ExitWater(float exitForce) {
    GetLog().Info(GetObject().Tag() + " exiting water");
    if (_controller) _controller->Parameters().MaxVelocity = _controller->OriginalParameters().MaxVelocity;
    BehaviorState.Swimming = false;
    if (_controller) {
        _controller->SlowFall(0);
        _controller->SlowJump(0);
        _controller->ResetGravity();
    }
    auto& parameters = BehaviorParameters();
    // Sets a fixed rule rather than the one in force before the swim. With the jump count refilled
    // below, the character can jump straight out of the water.
    parameters.JumpRestrictions = JumpBehavior::CanJumpAnywhere;
    _partialDamageRate = Tuning.ExitWaterDamageRate;
    BehaviorState.NumberOfJumpsLeft = parameters.NumberOfJumps;
    // The sign is dropped, so -8 and 8 both give 8; 0 leaves the vertical force alone.
    if (exitForce != 0 && _controller) _controller->SetVerticalForce(std::fabs(exitForce));
}

}  // namespace game
