#pragma once
// Anything that can be hurt: the players, enemies' Health, simple projectiles.

namespace platform {
class Object;
}

namespace game {

class CanTakeDamage {
public:
    virtual ~CanTakeDamage() = default;
    // instigator: the hazard, player or shot that did it (may be none); melee: the player's
    // melee charge or a melee weapon.
    virtual void TakeDamage(int damage, platform::Object* instigator, bool melee) = 0;
};

}  // namespace game
