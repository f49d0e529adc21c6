/*
 * FixedUpdate turns a sighting into a chain of routines: Shoot waits and fires, then leaves
 * StopShooting to end the state. Two flags split that time: _shooting is set from the sighting
 * until Reset and blocks new sightings, while _firing covers only the 0.1 s after a burst begins.
 * Stopped movers get back the speed they stored themselves, so nothing is saved here.
 */
#include "enemies/ai/ai_shoot_on_sight.h"

#include <cmath>

#include "enemies/ai/ai_omni_walk.h"
#include "enemies/ai/ai_simple_climb.h"
#include "enemies/ai/ai_simple_fly.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/enemy_controller.h"
#include "platform/anim/animator.h"
#include "player/controller/brisk_tools.h"
#include "player/projectile.h"

namespace game {

using platform::Vec2;
using platform::Vec3;
namespace mathf = platform::mathf;

void AIShootOnSight::Start() { FindParts(); }

// Runs from Start or from the first physics step if that comes earlier. A FireLocation set
// beforehand is kept.
void AIShootOnSight::FindParts() {
    _found = true;
    _controller = GetComponent<EnemyController>();
    _animator = GetComponent<platform::Animator>();
    _renderer = GetComponent<platform::SpriteRenderer>();
    _walk = GetComponent<AISimpleWalk>();
    _fly = GetComponent<AISimpleFly>();
    _climb = GetComponent<AISimpleClimb>();
    _omni = GetComponent<AIOmniWalk>();
    _aimMask = platform::Layers::Bit(platform::Layers::Player);
    if (!FireLocation) {
        auto renderers = GetComponentsInChildren<platform::SpriteRenderer>();
        if (renderers.size() >= 2) FireLocation = renderers[1];
    }
    if (!_animator) GetLog().Info("Warning: " + GetObject().Name() + " shoots without an animator");
}

// Positive angles aim down: at scale (1, 1) without FlipX, 0 degrees gives (1, 0) and 90 gives (0,
// -1). The result isn't normalised, so scale 2 doubles its length and with it the burst spacing.
Vec2 AIShootOnSight::DirectionFor(float angleDegrees) const {
    const float s = _renderer && _renderer->FlipX ? -1.0f : 1.0f;
    const Vec3 scale = GetTransform().LocalScale();
    const float a = angleDegrees * mathf::Deg2Rad;
    return {s * scale.x * std::cos(a), -(scale.y * std::sin(a))};
}

void AIShootOnSight::FixedUpdate() {
    if (!_found) FindParts();
    // 1. cooling down, or still serving the last sighting
    _canFireIn -= GetTime().DeltaTime();
    // The cool-down also runs while a sighting is served. With FireRate 1 and FireDelay 0.1 it
    // ends after 1 s, but _shooting holds until about 1.1 s.
    if (_canFireIn > 0 || _shooting) return;
    // 2-3. the aim ray
    _direction = DirectionFor(AimAngle);
    const Vec3 p = GetTransform().Position();
    if (!BriskTools::BriskRayCastIfNear(GetEngine(), {p.x, p.y + YOffset}, _direction, ShootDistance, _aimMask))
        return;
    // 4. seen
    _shooting = true;
    _canFireIn = FireRate;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Shooting", true);
    if (StopToShoot) {
        // The walker sends no force at Speed 0, so it needs Disable to clear the last one. The
        // other movers send direction times Speed each frame, and Disable on the flier or climber
        // would also wipe the speed they return to.
        if (AISimpleWalk* walk = _walk.Get()) walk->Disable();
        if (AIOmniWalk* omni = _omni.Get()) omni->Speed = 0;
        if (AISimpleFly* fly = _fly.Get()) fly->Speed = 0;
        if (AISimpleClimb* climb = _climb.Get()) climb->Speed = 0;
    }
    _shot = StartRoutine(Shoot());
}

platform::Routine AIShootOnSight::Shoot() {
    const platform::Transform& t = GetTransform();
    if (WarnSoundEffect) SoundManager::Instance(GetEngine()).PlaySound(WarnSoundEffect, t.Position(), false, 1);
    co_await platform::Wait(FireDelay);

    // Read after the delay, so the shots leave from where the enemy is now and the way it now
    // faces.
    const Vec3 muzzle = FireLocation ? FireLocation->GetTransform().Position() : t.Position() + Vec3{0, YOffset, 0};
    if (SoundEffect) SoundManager::Instance(GetEngine()).PlaySound(SoundEffect, t.Position(), false, 1);
    const Vec2 shotDirection = DirectionFor(ShootAngle + AimAngle);
    _firing = true;
    StartRoutine(ClearFiring());
    // The whole burst at once: a row of shots a quarter of the aim apart.
    const Vec2 inherited = _controller ? _controller->Speed() : Vec2{};
    for (int i = 0; i < Burst; ++i) {
        // With _direction (1, 0) and Burst 3 the shots start 0, 0.25 and 0.5 units from the
        // muzzle.
        const Vec3 at = muzzle + Vec3{_direction * (static_cast<float>(i) * BurstSpacing), 0};
        platform::Object* shot = GetEngine().Instantiate(Projectile, at, t.EulerZ());
        if (!shot) {
            GetLog().Info("Warning: " + Projectile + " not found!");
            break;
        }
        if (auto* projectile = shot->GetComponent<game::Projectile>())
            projectile->Initialize(&GetObject(), shotDirection, inherited, false);
    }
    // Also reached when the template is missing, so the movers are still released.
    StartRoutine(StopShooting());
}

platform::Routine AIShootOnSight::ClearFiring() {
    co_await platform::Wait(0.1f);
    _firing = false;
}

platform::Routine AIShootOnSight::StopShooting() {
    co_await platform::Wait(FireRate);
    Reset();
    if (!StopToShoot) co_return;
    if (AISimpleWalk* walk = _walk.Get()) walk->Walk();
    if (AIOmniWalk* omni = _omni.Get()) omni->Speed = omni->OrgSpeed();
    if (AISimpleFly* fly = _fly.Get()) fly->Fly();
    if (AISimpleClimb* climb = _climb.Get()) climb->Climb();
}

// If this ends Shoot during its delay, StopShooting never starts, and _shooting blocks new
// sightings until Reset is called.
void AIShootOnSight::CancelShoot() { StopRoutine(_shot); }

void AIShootOnSight::Reset() {
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Shooting", false);
    _shooting = false;
}

}  // namespace game
