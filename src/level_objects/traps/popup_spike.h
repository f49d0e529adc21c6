#pragma once
// A solid floor spike that a boss raises: it glides 1.5 units up out of the floor and sinks
// back to where it rests 0.75 s later.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace game {

class PopupSpike : public platform::Component {
public:
    static constexpr float Rise = 1.5f;
    static constexpr float UpTime = 0.75f;
    static constexpr float GlideRate = 5;  // of the remaining way per second

    SoundClip PopSfx;
    platform::Vec3 orgPos{};     // the rest position
    platform::Vec3 targetPos{};  // where the spike glides to

    void Start() override;
    void Update() override;
    // After duration: up from wherever the spike is now, then down again.
    virtual platform::Routine Popup(float duration);
    virtual platform::Routine Drop(float duration);
};

}  // namespace game
