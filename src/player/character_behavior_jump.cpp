#include "player/character_behavior.h"

#include <algorithm>
#include <cmath>

#include "game/game_manager.h"
#include "player/controller/brisk_controller.h"

namespace game {

using JumpBehavior = CharacterBehaviorParameters::JumpBehavior;

// --- jumps --------------------------------------------------------------------------------

void CharacterBehavior::JumpStart() {
    auto& state = BehaviorState;
    auto& parameters = BehaviorParameters();
    BriskController* controller = _controller.Get();

    // 1. refused when jumps are off, dead, charging or under a ceiling
    if (!Permissions.JumpEnabled || !JumpAuthorized() || state.IsDead || state.MeleeEnergized) return;
    if (controller && controller->State.IsCollidingAbove) return;

    // 2. In water a jump is a stroke.
    if (state.Swimming) {
        if (controller) {
            controller->SetVerticalForce(Tuning.SwimStrokeForce);
            controller->NoFall();
        }
        return;
    }

    // 3. Player two's hover always has one more jump.
    if (HasFlyUpgrade() && state.NumberOfJumpsLeft <= 0) state.NumberOfJumpsLeft = 1;

    // 4. Noted even when refused below: it may start the jump on landing.
    _jumpButtonPressTime = GetTime().GameTime();

    // 5. may jump: grounded, climbing or with jumps left
    bool grounded = Grounded();
    state.CanJump = grounded || state.LadderClimbing || state.NumberOfJumpsLeft > 0;
    if (!state.CanJump && parameters.JumpRestrictions != JumpBehavior::CanJumpAnywhereAnyNumberOfTimes) return;

    // 6. dust from the ground
    if (grounded) SpawnDust();

    // 7. take a jump
    state.NumberOfJumpsLeft -= 1;
    state.LadderClimbing = false;
    state.CanMoveFreely = true;
    GravityActive(true);
    PlayClip(PlayerJumpSfx);
    _jumpButtonPressed = true;
    _jumpButtonReleased = false;

    // 8. the push up: a jump's, or the hover's
    GameManager* manager = GameManager::Current(GetEngine());
    int points = manager ? manager->Points() : 0;
    bool noJumpsLeft = state.NumberOfJumpsLeft <= 0;
    float k = Tuning.JumpForceFactor;
    if (HasFlyUpgrade() && noJumpsLeft && points >= 1) k = Tuning.HoverForceFactor;
    float force = JumpForce(k, CurrentGravity());
    if (controller) {
        if (!noJumpsLeft) controller->SetVerticalForce(force);
        else controller->SetForce({0, force});  // the last jump stops the run for that step
    }

    // The second jump spins; the spin holds the third back while it plays.
    if (!grounded && state.NumberOfJumpsLeft == parameters.NumberOfJumps - 2 && parameters.NumberOfJumps >= 3) {
        SetSpinJumping(true);
        _spinStartTime = GetTime().GameTime();
    }

    // 9. Hover start.
    if (HasFlyUpgrade() && noJumpsLeft && points >= 1 && !state.Swimming) {
        PlayClip(PlayerMeleeSfx);
        GravityActive(false);
    }
}

float CharacterBehavior::CurrentGravity() const {
    return _controller ? std::fabs(_controller->Parameters().Gravity) : 0.0f;
}

float CharacterBehavior::JumpForce(float factor, float gravity) const {
    return std::sqrt(factor * BehaviorParameters().JumpHeight * gravity);
}

// A hover switches gravity off; the jump is still the one made under the gravity it restores.
platform::Vec2 CharacterBehavior::TopSpeed() const {
    float gravity = CurrentGravity();
    if (gravity == 0) gravity = std::fabs(_originalGravity);
    return {BehaviorParameters().RunSpeed, JumpForce(Tuning.JumpForceFactor, gravity)};
}

platform::Vec2 CharacterBehavior::TopSpeedWithin(platform::Vec2 limits) const {
    const platform::Vec2 top = TopSpeed();
    return {std::min(limits.x, top.x), std::min(limits.y, top.y)};
}

void CharacterBehavior::JumpStop() {
    if (HasFlyUpgrade() && BehaviorState.NumberOfJumpsLeft <= 0) GravityActive(true);
    _jumpButtonPressed = false;
    _jumpButtonReleased = true;
    if (_controller) _controller->ResetGravity();
}

void CharacterBehavior::GravityActive(bool on) {
    BriskController* controller = _controller.Get();
    if (!controller) return;
    auto& parameters = controller->Parameters();
    if (on) {
        if (parameters.Gravity != 0) return;
        parameters.Gravity = _originalGravity;
        controller->ResetGravity();
        controller->SetVerticalForce(-0.1f);
        return;
    }
    if (parameters.Gravity != 0) _originalGravity = parameters.Gravity;
    parameters.Gravity = 0;
}

}  // namespace game
