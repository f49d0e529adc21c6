#pragma once
// The base of every shot in the game (the player's gun, turrets, shooting enemies, a boss):
// pointed and armed by whoever spawns it, it sorts what it touches into four cases.
#include <cstdint>

#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class CanTakeDamage;

class Projectile : public platform::Component {
public:
    float Speed = 10;  // units per second
    std::uint32_t CollisionMask = 0;
    platform::Ref<platform::Object> Owner;
    platform::Vec2 Direction{1, 0};
    platform::Vec2 InitialVelocity{};
    bool RapidFire = false;

    virtual void Initialize(platform::Object* owner, platform::Vec2 direction, platform::Vec2 initialVelocity,
                            bool rapid);
    virtual void OnInitialized() {}
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    virtual void OnNotCollideWith(platform::Collider2D&) {}
    virtual void OnCollideOwner() {}
    virtual void OnCollideTakeDamage(platform::Collider2D&, CanTakeDamage&) {}
    virtual void OnCollideOther(platform::Collider2D&) {}
};

}  // namespace game
