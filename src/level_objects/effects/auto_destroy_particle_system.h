#pragma once
// Removes a particle effect once its particle system has stopped playing: its own object, or
// its parent's when DestroyParent is set and it has one.
#include "platform/core/engine.h"
#include "platform/render/particle_system.h"

namespace game {

class AutoDestroyParticleSystem : public platform::Component {
public:
    bool DestroyParent = false;
    platform::Ref<platform::ParticleSystem> _particleSystem;

    void Start() override;
    void Update() override;
};

}  // namespace game
