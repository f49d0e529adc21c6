#pragma once
// A gem's scoring part: pays its points to the player who touches it (or vanishes into the
// boss it was thrown to), counts special gems and remembers them in the level's state, and
// comes back when the player respawns at its checkpoint.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Coin : public platform::Component, public IPlayerRespawnListener {
public:
    int Special = 0;                 // special gems it gives; above 0: a special gem, numbered by the level builder
    int SaveIndex = -1;              // into LevelVariables::specialGemState; -1 = not saved
    std::string Effect;              // template spawned where it is collected
    SoundClip Sound;                 // pickup sound
    int PointsToAdd = 0;             // gems paid out; Gem::Init sets it
    bool CollidesWithPlayer = true;  // true: only a player collects it; false: only a boss does

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;

private:
    bool _specialCollected = false;
};

}  // namespace game
