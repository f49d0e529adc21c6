/*
 * Each frame turns the horizontal distance to player one into a direction, a run switch and a
 * speed factor, and feeds them to the CharacterBehavior found on this object or above it. Height
 * plays no part. Nothing is sent while following is off, or while either character or the
 * controller is missing.
 */
#include "enemies/creatures/ai_follower.h"

#include <cmath>

#include "game/game_manager.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

void AIFollower::Start() {
    _target = Target();
    _playerComponent = GetComponentInParent<CharacterBehavior>();
    _controller = GetComponentInParent<BriskController>();
    _following = true;
}

CharacterBehavior* AIFollower::Target() {
    if (CharacterBehavior* known = _target.Get()) return known;
    GameManager* manager = GameManager::Current(GetEngine());
    _target = manager ? manager->Player.Get() : nullptr;
    return _target.Get();
}

void AIFollower::Update() {
    CharacterBehavior* character = _playerComponent.Get();
    BriskController* controller = _controller.Get();
    if (!_following || !character || !controller) return;
    CharacterBehavior* target = Target();
    if (!target) return;
    const float x = GetTransform().Position().x;
    const float targetX = target->GetTransform().Position().x;
    const float d = std::fabs(targetX - x);

    // 1. which way
    _direction = x < targetX ? 1.0f : -1.0f;
    // 2. far off it runs
    if (d <= RunDistance) {
        character->RunStop();
    } else {
        _speed = 1;
        character->RunStart();
    }
    // 3.-5. nearer it walks, slows and stops; exactly on a distance it keeps the factor it had
    if (d < RunDistance && d > WalkDistance) _speed = 1;
    // The factor is proportional to the distance here: with WalkDistance 5, a distance of 3 gives
    // 0.6 and 1.5 gives 0.3; inside StopDistance 1 it drops from about 0.2 straight to 0.
    if (d < WalkDistance && d > StopDistance) _speed = d / WalkDistance;
    if (d < StopDistance) _speed = 0;
    // 6.
    character->SetHorizontalMove(_speed * _direction);
    // 7. a wall in the way: over it
    if (controller->State.IsCollidingRight || controller->State.IsCollidingLeft) character->JumpStart();
}

}  // namespace game
