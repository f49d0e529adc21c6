#pragma once
// A hit area that damages what it touches, as a melee hit. Placed in scenes where wanted.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class CanTakeDamage;

class MeleeWeapon : public platform::Component {
public:
    std::uint32_t CollisionMask = 0;
    int Damage = 1;
    std::string HitEffect;  // template
    platform::Ref<platform::Object> Owner;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    virtual void OnCollideTakeDamage(platform::Collider2D& collider, CanTakeDamage& target);
    virtual void OnCollideOther(platform::Collider2D&) {}
    virtual void DisableMeleeWeapon() {}
};

}  // namespace game
