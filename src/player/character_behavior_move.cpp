/*
 * Turns stick values into a walk, swim strokes, melee dashes and gun aim, and switches running and
 * facing. SetHorizontalMove stores the walk value after wall and look-up checks, while
 * SetVerticalMove picks one branch from the melee, swimming and grounded state and pushes the
 * controller or the gun from there. BehaviorState is shared by both, so a flag changed in one call
 * steers the next.
 */
#include "player/character_behavior.h"

#include <cmath>

#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

// --- moves handed in ----------------------------------------------------------------------

void CharacterBehavior::SetHorizontalMove(float value) {
    auto& state = BehaviorState;
    // Keeps the raw request even when a wall or looking up zeroes the actual move below.
    _intendedHorizontalMove = value;

    bool blockedRight = false, blockedLeft = false;
    if (_controller) {
        // The controller's movement direction: its speed or force this step, else the facing.
        Vec2 speed = _controller->Speed(), force = _controller->ExternalForce();
        float direction = GetTransform().LocalScale().x < 0 ? -1.0f : 1.0f;
        // Leftward speed or force is tested first, so it wins when the two disagree. Standing
        // still, the facing decides: scale 1, value 0.5 and a wall on the right give direction 1
        // and a move of 0.
        if (speed.x < 0 || force.x < 0) direction = -1;
        else if (speed.x > 0 || force.x > 0) direction = 1;
        blockedRight = _controller->State.IsCollidingRight && value > 0 && direction >= 0;
        blockedLeft = _controller->State.IsCollidingLeft && value < 0 && direction <= 0;
    }
    if (blockedRight || blockedLeft || state.LookingUp) {
        _horizontalMove = 0;
        return;
    }
    _horizontalMove = state.MeleeEnergized ? Tuning.MeleeMoveFactor * value : value;
    if (std::fabs(value) > Tuning.MoveThreshold) state.LookingUp = false;
}

void CharacterBehavior::SetVerticalMove(float value) {
    auto& state = BehaviorState;
    _verticalMove = value;
    BriskController* controller = _controller.Get();

    if (state.MeleeEnergized) {
        if (value >= Tuning.MoveThreshold || value <= -Tuning.MoveThreshold) {
            if (controller) {
                controller->SetHorizontalForce(0);
                // The stick's sign carries into the force, so with positive factors a value of -1
                // drives down and 1 drives up.
                controller->SetVerticalForce(value > 0 ? Tuning.MeleeDashUpForce * value
                                                       : Tuning.MeleeDashDownForce * value);
            }
        } else if (state.DoubleJumping) {
            JumpStop();
        } else if (controller) {
            controller->SetVerticalForce(0);
        }
        state.LookingUp = false;
    } else if (state.Swimming) {
        // Strokes scale with the stick on every call. Only a value above SwimRiseThreshold also
        // holds off the fall; anything lower ends the jump.
        if (controller) controller->SetVerticalForce(Tuning.SwimStrokeForce * value);
        if (value > Tuning.SwimRiseThreshold) {
            if (controller) controller->NoFall();
        } else {
            JumpStop();
        }
    } else if (!Grounded()) {
        // In the air the gun gets 0, which clears its upward aim.
        if (_shoot) _shoot->SetVerticalMove(0);
    } else {
        if (_shoot) _shoot->SetVerticalMove(value);
        if (std::fabs(value) >= Tuning.MoveThreshold && controller) controller->SetHorizontalForce(0);
    }
}

// --- running, rays, facing ----------------------------------------------------------------

void CharacterBehavior::RecalculateRays() {
    if (_controller) _controller->SetRaysParameters();
}

void CharacterBehavior::RunStart() {
    if (!Permissions.RunEnabled || !BehaviorState.CanMoveFreely) return;
    auto& parameters = BehaviorParameters();
    // In water only the speed changes and Running stays as it was; on land only the flag is set
    // here.
    if (BehaviorState.Swimming) parameters.MovementSpeed = parameters.SwimmingSpeed;
    else BehaviorState.Running = true;
}

void CharacterBehavior::RunStop() {
    // Also undoes the swimming speed, since RunStart writes the same MovementSpeed field.
    BehaviorParameters().MovementSpeed = BehaviorParameters().WalkSpeed;
    BehaviorState.Running = false;
}

void CharacterBehavior::Flip() {
    auto& transform = GetTransform();
    Vec3 scale = transform.LocalScale();
    scale.x = -scale.x;
    transform.SetLocalScale(scale);
    // Facing is read back from the mirrored scale, so the two cannot drift apart here.
    _isFacingRight = scale.x > 0;
    if (_shoot) _shoot->Flip();
}

void CharacterBehavior::ResetParameters() { _hasOverrideBehaviorParameters = false; }

}  // namespace game
