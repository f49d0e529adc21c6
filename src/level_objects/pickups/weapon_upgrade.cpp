/*
 * A character's touch swaps the gun's weapon and deactivates the pickup, which stays in the level
 * for the respawn callback to reactivate.
 */
#include "level_objects/pickups/weapon_upgrade.h"

#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"

namespace game {

using namespace platform;

void WeaponUpgrade::OnTriggerEnter2D(Collider2D& other) {
    CharacterBehavior* player = other.GetObject().GetComponent<CharacterBehavior>();
    if (!player) return;
    SpawnEffect(GetEngine(), Effect, GetTransform().Position(), GetTransform().EulerZ());
    // A character without a gun still uses up the pickup, since the lines around this do not
    // depend on it.
    if (CharacterShoot* gun = player->shoot()) gun->ChangeWeapon(WeaponToGive);
    GetObject().SetActive(false);
}

void WeaponUpgrade::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) { GetObject().SetActive(true); }

}  // namespace game
