#pragma once
// The spinner: waits immune on its arena floor until the player is sensed, powers up for
// 9.25 s (speech, boot, blades out), then spins from wall to wall. Each hurt stops it for
// 1.9 s; it comes back faster after the first, slower but hopping after the second, and
// faster again after the third. Its death opens the arena. Once it is dying nothing it
// started (the spin, its loop sound, a hop) goes on.
#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class AudioSource;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AISimpleWalk;
class EnemyController;
class Health;

class BossSpinner : public Boss {
public:
    static constexpr float PowerupDelay = 2;     // from the first sight of the player to "PoweringUp"
    static constexpr float BarsOutDelay = 6;     // the players are released this long after the start
    static constexpr float RecoverDelay = 1.9f;  // immune after each hurt
    static constexpr float HopDelay = 1.5f;      // the first hop after the second hurt
    static constexpr float NextHopDelay = 0.1f;  // each later hop after a landing
    static constexpr float DyingStep = 1;        // between the three really-hurt sounds
    static constexpr platform::Vec3 LandShake{0.5f, 0.75f, 1};

    float JumpForce = 8;
    SoundClip LandSfx, BootSfx, ActiveSfx, StartSfx, StopSfx, SpinSfx;

    int hurtStage = 0;
    bool wasHurt = false, awake = false, wasGrounded = false, wasDying = false, wasDead = false;

    void Start() override;
    void Update() override;

    virtual platform::Routine Powerup(float duration);
    virtual platform::Routine ComeOnline(float duration);
    virtual platform::Routine Blades(float duration);
    virtual platform::Routine Jump(float duration);
    virtual platform::Routine PlayHurt(float duration);
    virtual platform::Routine Activate(float duration);
    virtual platform::Routine StartLoopSound(float duration);

    // The spinning loop while it plays; empty otherwise.
    platform::AudioSource* LoopSound() const { return _loopSound.Get(); }

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<AISimpleWalk> _walk;
    platform::Ref<Health> _health;
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::AudioSource> _loopSound;

    bool Flag(const char* name) const;
    void SetThreshold(int threshold);
    void Play(const SoundClip& clip);
    void StopLoopSound();
    void ShakeCamera(platform::Vec3 shake);
    void OnHurt();
    void OnDying();
};

}  // namespace game
