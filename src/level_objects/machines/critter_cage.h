#pragma once
// A cage holding a small creature that calls for help when a player comes near. Cutting the
// cage's power frees it: the creature celebrates, flies off in a rocket, the reward comes
// out, and the rescue is remembered for the level and reported ("critter_found").
#include <string>

#include "game/audio/sound_manager.h"
#include "level_objects/power/switchable.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;
class AISayThings;
class Flickers;

class CritterCage : public Switchable {
public:
    static constexpr float MaxRocketSpeed = 15;
    static constexpr int SpeechSeconds = 3;

    platform::Ref<platform::Object> Cage;    // the bars around the creature (animator, Flickers)
    std::string CritterRocket;               // template of the rocket the creature leaves in
    platform::Ref<platform::Object> Reward;  // inactive until the creature is freed
    float RocketSpeed = 3;                   // the rocket's acceleration, units per second squared
    SoundClip CheerSound, TakeOffSound;

    platform::Ref<platform::SpriteRenderer> critter;
    platform::Ref<platform::Animator> critterAnimator;  // bool "Celebrate"
    platform::Ref<platform::Animator> cageAnimator;     // bools "Disable", "Detach"
    platform::Ref<Flickers> flicker;
    platform::Ref<AISayThings> sayThings;  // line 0 calls for help, line 1 thanks
    platform::Ref<AIReact> react;
    bool reacted = false;
    bool opened = false;
    bool TakeOff = false;
    platform::Ref<platform::Object> rocket;  // the spawned rocket
    float rocketSpeed = 1;

    void Start() override;
    void Update() override;
    void Flicker() override;
    // The rescue.
    platform::Routine Open(float duration) override;

private:
    void SetCaught(bool caught);
    void Say(int line);
    void PlayClip(const SoundClip& clip);
};

}  // namespace game
