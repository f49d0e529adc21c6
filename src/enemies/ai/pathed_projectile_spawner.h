#pragma once
// A fixed emitter that sends a PathedProjectile to its destination every FireRate seconds.
#include <string>

#include "platform/core/engine.h"

namespace game {

class PathedProjectileSpawner : public platform::Component {
public:
    platform::Ref<platform::Object> Destination;
    std::string Projectile;   // a template carrying a PathedProjectile
    std::string SpawnEffect;  // template, or empty
    float Speed = 0;
    float FireRate = 0;

    void Start() override;
    void Update() override;

private:
    float _nextShotInSeconds = 0;
};

}  // namespace game
