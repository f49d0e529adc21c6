#pragma once
// A jump pad: launches the character that touches it upwards in a spin; its lamp glows for
// a moment after each launch.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class Collider2D;
}  // namespace platform

namespace game {

class BriskController;

class Jumper : public platform::Component {
public:
    static constexpr float GravityBackAfter = 1.125f;  // seconds after the lamp goes out

    float JumpPlatformBoost = 40;
    SoundClip SoundEffect;

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    virtual platform::Routine Off(float duration, platform::Ref<BriskController> controller);

private:
    platform::Ref<platform::Animator> _animator;
};

}  // namespace game
