/*
 * Aims a ceiling gun and fires it in bursts. FixedUpdate locks a target from the sensor, turns the
 * barrel, works out the firing direction and starts or stops the shot chain when _shooting
 * changes. Shoot fires one projectile along that direction and starts itself again, with its
 * handle kept in shooting so the chain can be stopped between shots. The power network's routines
 * clear armed, which FixedUpdate and Shoot both check.
 */
#include "level_objects/machines/turret.h"

#include <cmath>
#include <vector>

#include "enemies/control/ai_react.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"
#include "player/projectile.h"

namespace game {

using namespace platform;

namespace {

constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

void Turret::Start() {
    Switchable::Start();
    _animator = GetComponentInChildren<Animator>(true);
    _react = GetComponent<AIReact>();
    std::vector<SpriteRenderer*> renderers = GetComponentsInChildren<SpriteRenderer>(true);
    // The barrel is the second renderer in the hierarchy, so the order of the children matters.
    if (renderers.size() > 1) _turret = renderers[1];
    _shooting = false;
}

void Turret::FixedUpdate() {
    // 1. the target and the aim
    AIReact* react = _react.Get();
    const Vec3 at = GetTransform().Position();
    // Starts as true so that having no target counts as nothing to shoot at.
    bool above = true;
    float aim = 0;
    if (react && react->Reacting) {
        // A locked target that is gone gives way to the one the sensor sees now.
        if (!_target) _target = react->Target;
        if (Object* target = _target.Get()) {
            const Vec3 p = target->GetTransform().Position();
            above = p.y > at.y;
            if (armed) {
                // For a turret at x 10, a target at 7.5 gives -45, one at 9 gives 0 and one at 13
                // gives 45.
                if (p.x < at.x - StraightDownReach) aim = -45;
                else if (p.x > at.x + StraightDownReach) aim = 45;
            }
        }
    } else {
        _target.Reset();
        _shooting = false;
    }
    // 2. the barrel
    if (SpriteRenderer* barrel = _turret.Get()) barrel->GetTransform().SetLocalEulerZ(aim);
    // 3. the firing direction
    ShootAngle = aim > 0 ? aim : aim < 0 ? aim + 180 : 90;
    // The sine is negated because the angle grows downwards: aim 45 gives 45 and (0.71, -0.71),
    // aim 0 gives 90 and (0, -1), aim -45 gives 135 and (-0.71, -0.71).
    _direction = {std::cos(ShootAngle * DegToRad), -std::sin(ShootAngle * DegToRad)};
    // 4. and 5. sighting and losing the target
    _shooting = !above && armed;
    // Compared with the previous step, so the warning and the new chain come once per sighting.
    if (_shooting && !_couldShoot) {
        Play(WarnSoundEffect);
        GetLog().Info("Turret " + GetObject().Name() + " sights a target");
        // A quick loss and re-sight: the old chain ends, so only one ever runs.
        StopRoutine(shooting);
        shooting = StartRoutine(Shoot(FireDelay));
    } else if (!_shooting && _couldShoot) {
        StopRoutine(shooting);
    }
    // 6.
    _couldShoot = _shooting;
}

Routine Turret::Shoot(float duration) {
    co_await Wait(duration);
    // Checked after the wait, since the target or the power may have gone in the meantime.
    if (!_shooting || !armed) co_return;
    // 1. and 2.
    ++burst;
    Vec3 origin = GetTransform().Position();
    if (SpriteRenderer* attachment = WeaponAttachment.Get()) origin = attachment->GetTransform().Position();
    Play(SoundEffect);
    // 3. the shot
    if (Object* shot = GetEngine().Instantiate(TheProjectile, origin, ShootAngle)) {
        if (auto* projectile = shot->GetComponent<Projectile>())
            projectile->Initialize(&GetObject(), _direction, _direction * 5.0f, false);
    } else {
        GetLog().Info("Warning: " + TheProjectile + " not found!");
    }
    GetLog().Info("Turret " + GetObject().Name() + " shoots " + std::to_string(burst));
    // 4. and 5. the next shot, or the pause after the burst
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Shooting", true);
    // With a BurstCount of 3, shots 1 and 2 lead to another after FireDelay; shot 3 resets the
    // count and waits BurstDelay. At the default delays the shots come 1, 2 and 3 seconds after
    // the sighting, and the next burst begins at 4.
    if (static_cast<float>(burst) < BurstCount) {
        shooting = StartRoutine(Shoot(FireDelay));
    } else {
        BriskTools::UpdateAnimatorBool(_animator.Get(), "Shooting", false);
        burst = 0;
        shooting = StartRoutine(Shoot(BurstDelay));
    }
}

// Drops the lock, but while the sensor still reacts the next FixedUpdate locks its current target
// and decides _shooting afresh.
void Turret::StopShooting() {
    _target.Reset();
    _shooting = false;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Shooting", false);
}

Routine Turret::Open(float duration) {
    co_await Wait(duration);
    _shooting = false;
    // With armed cleared, FixedUpdate levels the aim to 0 and keeps _shooting false.
    armed = false;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Off", true);
    Play(OffSoundEffect);
    StopRoutine(shooting);
    GetLog().Info("Turret " + GetObject().Name() + " switched off");
    StartRoutine(Freeze(0.01f, GetTransform().Position()));
    StartRoutine(Thaw(1.5f));
}

// Leaves the chain alone: the next FixedUpdate stops it, or Shoot ends at its own check after the
// wait.
Routine Turret::InstantOpen(float duration) {
    co_await Wait(duration);
    _shooting = false;
    armed = false;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Off", true);
}

Routine Turret::Close(float duration) {
    co_await Wait(duration);
    // Enough to resume: the next FixedUpdate with a target below sights it and starts a chain.
    armed = true;
}

void Turret::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
