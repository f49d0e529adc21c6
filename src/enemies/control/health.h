#pragma once
// An enemy's or breakable object's health. Damage, deflection and drops come with the
// enemies; what is here is what the player and the activation switch use.
#include "game/can_take_damage.h"
#include "platform/core/engine.h"

namespace game {

class Health : public platform::Component, public CanTakeDamage {
public:
    int CurrentHealth = 1;

    void TakeDamage(int damage, platform::Object* instigator, bool melee) override;
};

}  // namespace game
