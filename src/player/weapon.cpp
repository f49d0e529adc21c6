/*
 * Starts a weapon with its flames and shells switched off, through overridable switches.
 */
#include "player/weapon.h"

namespace game {

void Weapon::Start() {
    SetGunFlamesEmission(false);
    SetGunShellsEmission(false);
}

void Weapon::SetGunFlamesEmission(bool) {}
void Weapon::SetGunShellsEmission(bool) {}

}  // namespace game
