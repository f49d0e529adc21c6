#pragma once
// A weapon pickup: hands its weapon to the gun of the player who touches it, and comes back
// when the player respawns at its checkpoint.
#include <string>

#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class WeaponUpgrade : public platform::Component, public IPlayerRespawnListener {
public:
    std::string Effect;
    std::string WeaponToGive;  // a weapon template

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;
};

}  // namespace game
