#pragma once
// The shooter part of enemies and bosses. Once its cool-down has run out it looks along an
// aim ray for a player each physics step; on sight it stops the enemy's mover, warns, waits
// FireDelay and fires a burst of shots that carry the enemy's own velocity, then lets the
// mover go on after FireRate.
#include <string>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace platform {
class Animator;
}

namespace game {

class AIOmniWalk;
class AISimpleClimb;
class AISimpleFly;
class AISimpleWalk;
class EnemyController;

class AIShootOnSight : public platform::Component {
public:
    float FireRate = 1;   // seconds of cool-down, and of the mover's stop after a burst
    float FireDelay = 0.1f;
    float YOffset = 0;    // height of the aim ray and the muzzle above the object
    std::string Projectile;  // the shot's template
    float ShootDistance = 10;
    bool StopToShoot = true;
    float AimAngle = 0;    // degrees
    float ShootAngle = 0;  // degrees of the shots off the aim
    int Burst = 1;
    SoundClip SoundEffect, WarnSoundEffect;
    // The muzzle; when unset, the second sprite renderer of the object and its children.
    platform::Ref<platform::SpriteRenderer> FireLocation;

    static constexpr float BurstSpacing = 0.25f;  // aim-lengths between the shots of a burst

    bool isShooting() const { return _firing; }
    bool IsServingSighting() const { return _shooting; }

    void Start() override;
    void FixedUpdate() override;
    virtual platform::Routine Shoot();
    virtual platform::Routine ClearFiring();
    virtual platform::Routine StopShooting();
    // Stops a shot on its way (the cool-down and the movers are left as they are).
    void CancelShoot();
    void Reset();

    // The aim for an angle: the way the sprite is drawn, at the object's scale.
    platform::Vec2 DirectionFor(float angleDegrees) const;

private:
    float _canFireIn = 0;
    platform::Vec2 _direction{};
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::SpriteRenderer> _renderer;
    platform::Ref<AISimpleWalk> _walk;
    platform::Ref<AISimpleFly> _fly;
    platform::Ref<AISimpleClimb> _climb;
    platform::Ref<AIOmniWalk> _omni;
    bool _shooting = false;
    bool _firing = false;
    platform::RoutineHandle _shot;
    std::uint32_t _aimMask = 0;
    bool _found = false;

    void FindParts();
};

}  // namespace game
