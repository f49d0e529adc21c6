#pragma once
// Hangs still (a stalactite, a block, a ceiling crawler) until player one passes below,
// then shakes briefly and drops under gravity; the first thing it hits stops it.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class PitchChanger;

class FallOnSight : public platform::Component {
public:
    enum class Stage { Waiting = 0, Shaking = 1, Falling = 2, Resetting = 3 };

    static constexpr float ShakeStep = 0.1f;    // to either side of the start x
    static constexpr float ShakeSink = 0.0125f;  // per physics step

    std::uint32_t FloorMask = 0;
    std::uint32_t PlayerMask = 0;
    SoundClip ShakeSound, ImpactSound;
    std::string ImpactFX;
    bool DieOnImpact = false;
    bool ShakeBeforeFall = false;
    bool ResetXOnFall = false;
    bool StopFallOnPlayer = false;
    float distance = 0;  // the sight ray's length; the height above the floor once measured
    bool shakeLeft = true;
    float ox = 0;
    Stage stage = Stage::Waiting;
    bool canUpdate = false;

    void Start() override;
    void FixedUpdate() override;
    virtual platform::Routine Init(float duration);
    virtual platform::Routine SetStage(float duration, Stage s);
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    bool Landed() const { return _landed; }

private:
    platform::Ref<platform::Rigidbody2D> rigid;
    platform::Ref<platform::SpriteRenderer> sprite;
    platform::Ref<platform::Animator> animator;
    platform::Ref<PitchChanger> pc;
    bool _landed = false;

    void Hang();
    float Pitch() const;
};

}  // namespace game
