#pragma once
// A slow-motion pickup: slows the game for Duration seconds of real time, then restores the
// speed it found. It comes back when the player respawns at its checkpoint.
#include <string>

#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class GameManager;

class TimeModifier : public platform::Component, public IPlayerRespawnListener {
public:
    std::string Effect;
    float TimeSpeed = 0.5f;
    float Duration = 1;  // seconds of real time at the slowed scale

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    virtual platform::Routine ChangeTime();
    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;

    bool Slowing() const { return _slowing; }

private:
    platform::Ref<GameManager> _manager;
    bool _slowing = false;
    float _foundTimeScale = 1;  // what the game ran at before the first running slow motion

    const TimeModifier* OtherSlowing() const;
    void ShowPickup(bool on);
};

}  // namespace game
