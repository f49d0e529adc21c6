#pragma once
// A spike of energy that a boss pops: harmless on the layer "Safe" while idle, it stands on
// "Foreground" and hurts for 0.375 s on its cue.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class GiveDamageToPlayer;

class EnergySpike : public platform::Component {
public:
    static constexpr float PopTime = 0.375f;

    SoundClip PopSfx;

    void Start() override;
    virtual platform::Routine Popup(float duration);

private:
    platform::Ref<GiveDamageToPlayer> _damage;
    platform::Ref<platform::Animator> _animator;
};

}  // namespace game
