#pragma once
// A ceiling gun that fires bursts downwards at the target its sensor found: straight down
// within 2 units to either side, else at 45 degrees towards it; never at a target above it.
#include "game/audio/sound_manager.h"
#include "level_objects/power/switchable.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;

class Turret : public Switchable {
public:
    static constexpr float StraightDownReach = 2;  // units to either side

    float FireDelay = 1;
    float BurstDelay = 1;
    float BurstCount = 3;
    std::string TheProjectile;
    platform::Ref<platform::SpriteRenderer> WeaponAttachment;
    SoundClip SoundEffect, WarnSoundEffect, OffSoundEffect;
    bool armed = true;
    float ShootAngle = 0;  // from the right, clockwise-positive downwards
    int burst = 0;
    platform::RoutineHandle shooting;  // the next shot of the chain, or the pause after a burst

    void Start() override;
    void FixedUpdate() override;
    platform::Routine Open(float duration) override;
    platform::Routine Close(float duration) override;
    void Flicker() override {}
    platform::Routine InstantOpen(float duration) override;
    virtual platform::Routine Shoot(float duration);

    void StopShooting();
    void SetArmed(bool a) { armed = a; }
    platform::SpriteRenderer* Emitter() const { return _turret.Get(); }
    platform::Object* LockedTarget() const { return _target.Get(); }
    platform::Vec2 Direction() const { return _direction; }
    bool IsShooting() const { return _shooting; }

private:
    platform::Ref<AIReact> _react;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::SpriteRenderer> _turret;
    platform::Ref<platform::Object> _target;
    platform::Vec2 _direction{};
    bool _shooting = false;
    bool _couldShoot = false;

    void Play(const SoundClip& clip);
};

}  // namespace game
