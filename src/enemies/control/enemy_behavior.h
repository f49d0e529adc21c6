#pragma once
// Feeds the enemy controller's horizontal speed to the enemy's animator ("Speed").
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace game {

class EnemyController;

class EnemyBehavior : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<EnemyController> _controller;
};

}  // namespace game
