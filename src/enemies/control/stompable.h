#pragma once
// Lets a player bounce on an enemy's head: rays up from the top of the enemy's box find a
// character controller, which is thrown up, and the enemy's Health takes DamagePerStomp.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace game {

class Health;

class Stompable : public platform::Component {
public:
    int NumberOfRays = 5;  // fewer than 2 count as 2
    float KnockbackForce = 15;
    std::uint32_t PlayerMask = 0;
    int DamagePerStomp = 0;

    static constexpr float RayLength = 0.5f;

    void Start() override;
    void Update() override;
    virtual void CastRaysAbove();

private:
    platform::Ref<platform::BoxCollider2D> _box;
    platform::Ref<Health> _health;
};

}  // namespace game
