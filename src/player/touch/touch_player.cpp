/*
 * Fills a touch control's player reference from the game manager; a character found by its tag is
 * only stored there, so that call still returns false.
 */
#include "player/touch/touch_player.h"

#include "game/game_manager.h"

namespace game {

bool TakeTouchPlayer(platform::Engine& engine, platform::Ref<CharacterBehavior>& player) {
    if (player) return true;
    GameManager& manager = GameManager::Instance(engine);
    if (CharacterBehavior* known = manager.Player.Get()) {
        player = known;
        return true;
    }
    if (platform::Object* tagged = engine.FindWithTag("Player"))
        if (auto* behavior = tagged->GetComponent<CharacterBehavior>()) manager.Player = behavior;
    return false;
}

}  // namespace game
