#pragma once
// The cover of a secret nook: the first player to step in turns it into a white silhouette
// that fades away, and a Lunar close by learns that its secret is out.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class HiddenArea : public platform::Component {
public:
    static constexpr float FadeDuration = 0.25f;
    static constexpr float SecretRadius = 12;  // a Lunar this near the nook learns of it

    SoundClip FadeSfx;
    bool triggered = false;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

}  // namespace game
