#pragma once
// A health pack: heals the living player who touches it and comes back when the player
// respawns at its checkpoint.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Stimpack : public platform::Component, public IPlayerRespawnListener {
public:
    std::string Effect;  // template, parented to the healed player
    int HealthToGive = 1;
    SoundClip HealSfx;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;
};

}  // namespace game
