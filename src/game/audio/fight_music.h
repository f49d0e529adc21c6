#pragma once
// Raises the fight layer of the music while something is being hit and lets it fall 6 s
// after the last hit.
#include "platform/core/engine.h"

namespace game {

enum class MusicState { Up = 1, Down = 2 };

class FightMusic : public platform::Component {
public:
    static constexpr float HoldSeconds = 6;

    platform::RoutineHandle stopper;  // the pending return to Down

    MusicState State() const { return _musicState; }
    void Update() override;
    virtual void Play();
    virtual platform::Routine Stop(float duration);

private:
    MusicState _musicState = MusicState::Down;
};

}  // namespace game
