#include "level_objects/traps/kill_player_on_touch.h"

#include "game/level/level_manager.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

void KillPlayerOnTouch::OnTriggerEnter2D(platform::Collider2D& other) {
    platform::Object& o = other.GetObject();
    auto* player = o.GetComponent<CharacterBehavior>();
    // A dead player one is already on its way back to the level's start.
    if (!player || !o.CompareTag("Player") || player->BehaviorState.IsDead) return;
    if (LevelManager* manager = LevelManager::Instance()) manager->KillPlayer();
}

}  // namespace game
