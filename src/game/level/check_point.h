#pragma once
// A respawn point (every door carries one): places a player and resets the listeners
// assigned to it, in assignment order.
#include <vector>

#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace game {

class CharacterBehavior;

class CheckPoint : public platform::Component {
public:
    void Awake() override { _listeners.clear(); }
    virtual void PlayerHitCheckPoint() {}
    virtual platform::Routine PlayerHitCheckPointCo(int bonus);
    virtual void PlayerLeftCheckPoint() {}
    virtual void SpawnPlayer(CharacterBehavior& player, platform::Transform& location, float offset);
    virtual void AssignObjectToCheckPoint(IPlayerRespawnListener& listener);

    std::size_t ListenerCount() const { return _listeners.size(); }
    bool Holds(const IPlayerRespawnListener& listener) const;

private:
    std::vector<platform::Ref<IPlayerRespawnListener>> _listeners;
};

}  // namespace game
