/*
 * Heals a living player on contact, unless the Coin beside it is reserved for bosses; one flag,
 * CollidesWithPlayer, thus governs both the healing and the payout.
 */
#include "level_objects/pickups/health_bubble.h"

#include "level_objects/pickups/coin.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

void HealthBubble::OnTriggerEnter2D(platform::Collider2D& other) {
    Coin* coin = GetComponent<Coin>();
    if (coin && !coin->CollidesWithPlayer) return;
    CharacterBehavior* player = other.GetObject().GetComponent<CharacterBehavior>();
    if (!player || player->BehaviorState.IsDead) return;
    player->GiveHealth(HealthToGive, &GetObject());
}

}  // namespace game
