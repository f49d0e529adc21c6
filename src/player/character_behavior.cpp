#include "player/character_behavior.h"

#include "game/game_manager.h"

namespace game {

using namespace platform;

void CharacterBehavior::Kill() {
    if (BehaviorState.IsDead) return;
    BehaviorState.IsDead = true;
    Health = 0;
}

void CharacterBehavior::Disable() { SetEnabled(false); }

void CharacterBehavior::RespawnAt(Transform& spawnPoint, bool flip) {
    BehaviorState.IsDead = false;
    Vec3 p = spawnPoint.Position();
    p.x += flip ? -0.5f : 0.5f;
    GetTransform().SetPosition({p.x, p.y, GetTransform().Position().z});
    SetHorizontalMove(flip ? 1.0f : -1.0f);
}

void CharacterBehavior::Exit() { StartRoutine(DisableLater(0.5f)); }

Routine CharacterBehavior::DisableLater(float delay) {
    co_await Wait(delay);
    Disable();
}

}  // namespace game
