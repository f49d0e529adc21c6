#include "enemies/ai/ai_look.h"

#include "game/game_manager.h"
#include "player/character_behavior.h"

namespace game {

void AILook::Update() {
    GameManager* manager = GameManager::Current(GetEngine());
    CharacterBehavior* player = manager ? manager->Player.Get() : nullptr;
    if (!player) return;
    const bool playerLeft = player->GetTransform().Position().x <= GetTransform().Position().x;
    GetTransform().SetLocalScale({playerLeft ? 1.0f : -1.0f, 1, 1});
}

}  // namespace game
