/*
 * Passes the player a damage rate on entry and a negative one on exit, one call each. Objects
 * without a CharacterBehavior are ignored.
 */
#include "level_objects/volumes/give_partial_damage_to_player.h"

#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

void GivePartialDamageToPlayer::OnTriggerEnter2D(platform::Collider2D& other) {
    if (auto* player = other.GetObject().GetComponent<CharacterBehavior>())
        player->TakePartialDamage(PartialDamage, DamageColor);
}

// Leaving drains what was gathered, at half the rate.
void GivePartialDamageToPlayer::OnTriggerExit2D(platform::Collider2D& other) {
    // A PartialDamage of 2 is answered here with -1.
    if (auto* player = other.GetObject().GetComponent<CharacterBehavior>())
        player->TakePartialDamage(-0.5f * PartialDamage, platform::Color::White());
}

}  // namespace game
