#pragma once
// A shot that flies in a straight line to a destination and bursts there; it hurts nothing
// by itself.
#include <string>

#include "platform/core/engine.h"

namespace game {

class PathedProjectile : public platform::Component {
public:
    std::string DestroyEffect;  // template spawned where it arrives

    static constexpr float ArrivedSquaredDistance = 0.0001f;

    void Initialize(platform::Ref<platform::Object> destination, float speed);
    void Update() override;

private:
    platform::Ref<platform::Object> _destination;
    float _speed = 0;
};

}  // namespace game
