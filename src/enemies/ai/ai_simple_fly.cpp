/*
 * Each frame sends direction times Speed to the EnemyController as horizontal force, then lets its
 * side contacts reverse the direction for the next frame.
 */
#include "enemies/ai/ai_simple_fly.h"

#include "enemies/control/enemy_controller.h"

namespace game {

using platform::Vec3;

void AISimpleFly::Awake() {
    _controller = GetComponent<EnemyController>();
    _direction = {GoesRightInitially ? 1.0f : -1.0f, 0};
    // Fly returns to this value, so a Speed set after Awake is lost at the next Fly.
    _orgSpeed = Speed;
    RememberStart();
}

// Again once the level builder has placed it.
void AISimpleFly::Start() { RememberStart(); }

void AISimpleFly::RememberStart() {
    _start.Remember(GetTransform(), _direction);
}

void AISimpleFly::Update() {
    if (EnemyController* controller = _controller.Get()) controller->SetHorizontalForce(_direction.x * Speed);
    CheckForWalls();
}

void AISimpleFly::CheckForWalls() {
    EnemyController* controller = _controller.Get();
    // A flier halted by AIShootOnSight must not turn at a wall, since mirroring scale x would
    // mirror the aim too.
    if (!controller || Speed == 0) return;
    const bool blocked = _direction.x < 0 ? controller->State.IsCollidingLeft : controller->State.IsCollidingRight;
    if (blocked) ChangeDirection();
}

void AISimpleFly::ChangeDirection() {
    _direction = -_direction;
    Vec3 s = GetTransform().LocalScale();
    GetTransform().SetLocalScale({-s.x, s.y, s.z});
}

void AISimpleFly::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) {
    _direction = _start.Restore(GetTransform());
    GetObject().SetActive(true);
}

}  // namespace game
