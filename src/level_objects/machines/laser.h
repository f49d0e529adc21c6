#pragma once
// An emitter on a wall, floor or ceiling that fires a beam along one axis up to the first
// wall, hurting the player while it shows. A sensor laser (with an AIReact) fires timed
// cycles while a player is in range; a switch laser fires from the level start until the
// power network stops it.
#include "game/audio/sound_manager.h"
#include "level_objects/power/switchable.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class Laser : public Switchable {
public:
    static constexpr float ChargeTime = 0.667f;

    bool OnTimer = true;
    float FireDuration = 2;
    float FireRate = 4;
    std::string FadeEffect;  // spawned where the beam is when it goes off
    std::uint32_t WallMask = 0;
    bool AlwaysUpdate = false;
    SoundClip SoundEffect, ChargeSoundEffect, OffSoundEffect;
    float laserScale = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    platform::Routine Open(float duration) override;
    platform::Routine Close(float duration) override;
    void Flicker() override {}
    platform::Routine InstantOpen(float duration) override;
    virtual platform::Routine Init(float duration);

    void UpdateLaser();
    void TurnOff();
    platform::Routine Fire(float rate);
    platform::Routine DoTurnOff(float duration);

    bool IsSwitchLaser() const { return _hasSwitch; }
    bool Active() const { return _active; }
    bool Deactivated() const { return _deactivated; }
    bool BeamShown() const;
    bool Humming() const;
    // The firing direction from the rotation; zero for an angle off the four axes.
    platform::Vec2 FiringDirection() const;
    platform::Object* Beam() const;
    platform::Object* Splash() const;
    platform::Object* Smoke() const;

private:
    platform::Ref<platform::Animator> _animator, _beam, _splash, _smoke;
    platform::Ref<platform::SpriteRenderer> _beamSprite, _splashSprite, _smokeSprite;
    platform::Ref<platform::BoxCollider2D> _damage;
    platform::Ref<platform::AudioSource> _hum;
    platform::RoutineHandle _fireChain;
    bool _hasSwitch = false;
    float _maxLaserRange = 80;
    float _pitch = 0;
    bool _on = false;
    bool _active = false;
    bool _deactivated = false;
    bool _canUpdate = false;

    bool ReadReacting() const;
    // Starts a cycle unless one runs: a laser has one fire chain at a time.
    void StartFire(float rate);
    void ShowBeam(bool shown);
    // Hides the beam and stops the hum; true when the next cycle is due.
    bool EndBeam();
    void StopHum();
    void Play(const SoundClip& clip, float pitch);
};

}  // namespace game
