/*
 * Any object with a character behaviour that touches the trigger makes the level manager go to
 * LevelName; without a manager nothing happens.
 */
#include "game/level/finish_level.h"

#include "game/level/level_manager.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

void FinishLevel::OnTriggerEnter2D(platform::Collider2D& other) {
    if (other.GetObject().GetComponent<CharacterBehavior>()) GoToNextLevel();
}

void FinishLevel::GoToNextLevel() {
    if (LevelManager* manager = LevelManager::Instance()) manager->GotoLevel(LevelName);
}

}  // namespace game
