#include "game/level/check_point.h"

#include "player/character_behavior.h"

namespace game {

using namespace platform;

Routine CheckPoint::PlayerHitCheckPointCo(int /*bonus*/) { co_return; }

void CheckPoint::SpawnPlayer(CharacterBehavior& player, Transform& location, float /*offset*/) {
    player.RespawnAt(location, GetTransform().Position().x < 0);
    // A listener may be destroyed by then; the list may not change under us either.
    auto listeners = _listeners;
    for (auto& ref : listeners)
        if (IPlayerRespawnListener* listener = ref.Get()) listener->onPlayerRespawnInThisCheckpoint(*this, player);
}

void CheckPoint::AssignObjectToCheckPoint(IPlayerRespawnListener& listener) { _listeners.emplace_back(&listener); }

bool CheckPoint::Holds(const IPlayerRespawnListener& listener) const {
    for (auto& ref : _listeners)
        if (ref.Get() == &listener) return true;
    return false;
}

}  // namespace game
