#include "player/character_behavior.h"

#include <cmath>

#include "game/game_manager.h"
#include "player/camera_controller.h"
#include "player/controller/brisk_controller.h"

namespace game {

// --- ladders --------------------------------------------------------------------------------
// On a ladder the player hangs without gravity and goes up and down at LadderSpeed while the
// stick is pushed; a jump, the ladder's top or leaving its volume lets go (the ladder and
// JumpStart clear the flags). Collisions stay on, so a climb down ends on the floor.

void CharacterBehavior::AtLadder(float top) {
    auto& state = BehaviorState;
    if (state.LadderClimbing || !_controller) return;
    GameManager* manager = GameManager::Current(GetEngine());
    if (!manager || !manager->CanMove) return;
    if (state.IsDead || state.Swimming || state.MeleeEnergized || state.Pickup) return;
    float v = _verticalMove;
    bool up = v >= Tuning.MoveThreshold, down = v <= -Tuning.MoveThreshold;
    if (!up && !(down && !Grounded())) return;
    // Standing on the platform at the top is not hanging on the ladder.
    if (_controller->BottomPosition().y > top - Tuning.LadderGrabBelowTop) return;

    state.LadderClimbing = true;
    state.CanMoveFreely = false;
    state.LookingUp = false;
    _normalizedHorizontalSpeed = 0;
    if (IsPlayerOne() && _camera) _camera->ResetLookUpDown();
    LadderMovement();
}

// Each frame while climbing.
void CharacterBehavior::LadderMovement() {
    auto& state = BehaviorState;
    if (!state.LadderClimbing || !_controller) return;
    GameManager* manager = GameManager::Current(GetEngine());
    float v = manager && manager->CanMove ? _verticalMove : 0.0f;
    float speed = 0;
    if (v >= Tuning.MoveThreshold) speed = BehaviorParameters().LadderSpeed;
    else if (v <= -Tuning.MoveThreshold) speed = -BehaviorParameters().LadderSpeed;
    // Climbed down to the floor: walking again.
    if (speed < 0 && Grounded()) {
        LetGoOfLadder();
        return;
    }
    state.LadderClimbingSpeed = speed;
    _controller->SetHorizontalForce(0);
    _controller->SetVerticalForce(speed);
}

void CharacterBehavior::LetGoOfLadder() {
    BehaviorState.LadderClimbing = false;
    BehaviorState.CanMoveFreely = true;
    BehaviorState.LadderClimbingSpeed = 0;
}

}  // namespace game
