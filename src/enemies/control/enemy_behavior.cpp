/*
 * Looks up the animator and controller once, then each frame passes on the absolute horizontal
 * speed, so walking left and right read alike; without a controller nothing is written.
 */
#include "enemies/control/enemy_behavior.h"

#include <cmath>

#include "enemies/control/enemy_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

void EnemyBehavior::Start() {
    _animator = GetComponent<platform::Animator>();
    _controller = GetComponent<EnemyController>();
}

void EnemyBehavior::Update() {
    if (EnemyController* controller = _controller.Get())
        BriskTools::UpdateAnimatorFloat(_animator.Get(), "Speed", std::fabs(controller->Speed().x));
}

}  // namespace game
