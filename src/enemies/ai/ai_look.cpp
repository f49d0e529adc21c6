#include "enemies/ai/ai_look.h"

#include "game/game_manager.h"
#include "player/character_behavior.h"

namespace game {

void AILook::Update() {
    GameManager* manager = GameManager::Current(GetEngine());
    CharacterBehavior* player = manager ? manager->Player.Get() : nullptr;
    if (!player) return;
    platform::Transform& t = GetTransform();
    const bool playerLeft = player->GetTransform().Position().x <= t.Position().x;
    const platform::Vec3 facing{playerLeft ? 1.0f : -1.0f, 1, 1};
    // Facing the same way as last frame: nothing to tell the physics world and the renderers.
    if (t.LocalScale() == facing) return;
    t.SetLocalScale(facing);
}

}  // namespace game
