#pragma once
// Runs at a player it sees: each frame two horizontal rays from its eyes look for the
// "Player" layer, and its BriskController heads for the one seen (the right one when both
// are), standing still once close or when none is seen.
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class BriskController;

class AIMoveOnSight : public platform::Component {
public:
    float Speed = 3;
    float ViewDistance = 10;
    bool CharacterFacingRight = true;  // the sprite faces right at positive x scale
    float StopDistance = 1;

    platform::Vec2 Direction() const { return _direction; }
    float Distance() const { return _distance; }

    void Start() override;
    void Update() override;

private:
    platform::Vec2 _direction{1, 0};
    float _distance = 0;
    platform::Ref<BriskController> _controller;
    platform::Ref<platform::Animator> _animator;
    int _facingModifier = -1;
};

}  // namespace game
