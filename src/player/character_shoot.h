#pragma once
// The player's gun. Firing, weapons and projectiles come with the gun; what is here are the
// calls the player and the managers make on it.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class CharacterShoot : public platform::Component {
public:
    std::vector<std::string> Weapons;  // weapon templates by level
    int WeaponIndex = 0;
    int MaxWeaponIndex = 0;

    virtual void ShootOnce();
    virtual void ShootStart();
    virtual void ShootStop();
    virtual void ChangeWeapon(const std::string& weaponTemplate);
    virtual void SetHorizontalMove(float value);
    virtual void SetVerticalMove(float value);
    virtual void Flip();
};

}  // namespace game
