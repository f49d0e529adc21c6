#include "game/level/check_point.h"

#include "game/level/gateway.h"

#include "player/character_behavior.h"

namespace game {

using namespace platform;

Routine CheckPoint::PlayerHitCheckPointCo(int /*bonus*/) { co_return; }

void CheckPoint::SpawnPlayer(CharacterBehavior& player, Transform& location, float /*offset*/) {
    // The player walks out through the front of its door: a door turned backwards (x scale
    // -1, as a level's backward door stands) sends it out to the right, wherever the door
    // stands. A checkpoint on no door keeps the rule of its side of x = 0.
    const bool flip = GetComponent<Gateway>() ? GetTransform().LossyScale().x < 0 : GetTransform().Position().x < 0;
    player.RespawnAt(location, flip);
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
