#pragma once
// An effect that grows by Rate every physics step and fades out as it nears Max, then is
// removed: with the defaults 25 steps of growth, gone at the 26th.
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace game {

class AutoGrow : public platform::Component {
public:
    float Rate = 1.1f;
    float Max = 10;
    float _scale = 1;
    platform::Ref<platform::SpriteRenderer> _sprite;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
