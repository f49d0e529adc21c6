/*
 * Moves a shot in fixed steps until its time runs out or it touches something. Both ways end in
 * DestroyProjectile, which plays the burst and then removes the object. Start works out the pitch
 * once, and the burst sound uses it again.
 */
#include "player/simple_projectile.h"

#include "game/audio/pitch_changer.h"
#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "player/camera_controller.h"

namespace game {

using namespace platform;

namespace {
constexpr float RapidPitch = 0.1f;
}

void SimpleProjectile::Start() {
    // A rapid shot sounds a little higher than the shot's own pitch.
    const PitchChanger* changer = GetComponent<PitchChanger>();
    // Kept as an offset from 1, so a rapid shot without a changer plays at 1 + 0.1 = 1.1.
    _pitch = (changer ? changer->Pitch() : 0) + (RapidFire ? RapidPitch : 0);
    if (FireSfx) SoundManager::Instance(GetEngine()).PlaySound(FireSfx, GetTransform().Position(), false, 1 + _pitch);
}

void SimpleProjectile::FixedUpdate() {
    float dt = GetTime().DeltaTime();
    TimeToLive -= dt;
    if (TimeToLive > 0) {
        // Only the size of the sideways launch speed counts: -3 with a Speed of 10 gives 13 units
        // per second.
        float speed = std::fabs(InitialVelocity.x) + Speed;
        GetTransform().Translate(Vec3{Direction * (speed * dt), 0});
        return;
    }
    DestroyProjectile(nullptr);
}

void SimpleProjectile::OnCollideTakeDamage(Collider2D& collider, CanTakeDamage& target) {
    if (_destroyed) return;
    target.TakeDamage(Damage, &GetObject(), false);
    DestroyProjectile(&collider);
}

void SimpleProjectile::OnCollideOther(Collider2D& collider) { DestroyProjectile(&collider); }

// Several contacts can arrive in one step; the shot bursts and hurts only once.
void SimpleProjectile::DestroyProjectile(Collider2D*) {
    if (_destroyed) return;
    // Set before the effects, so a call that comes back here while they spawn returns at once.
    _destroyed = true;
    Engine& engine = GetEngine();
    Transform& at = GetTransform();
    if (!DestroyedEffect.empty()) SpawnEffect(engine, DestroyedEffect, at.Position(), at.EulerZ());
    if (DestroyedSfx) SoundManager::Instance(engine).PlaySound(DestroyedSfx, at.Position(), false, 1 + _pitch);
    if (ShakeIntensity > 0)
        if (Object* camera = engine.FindWithTag("MainCamera"))
            if (auto* controller = camera->GetComponent<CameraController>()) controller->Shake({ShakeIntensity, 0.5f, 1});
    // The pebbles fly back against the shot; one going straight up, with x at 0, throws them left.
    float away = Direction.x >= 0 ? -1.0f : 1.0f;
    for (int i = 0; i < Pebbles; ++i) {
        Object* pebble = SpawnEffect(engine, PebbleTemplate, at.Position(), at.EulerZ());
        if (!pebble) break;
        if (auto* body = pebble->GetComponent<Rigidbody2D>())
            body->AddImpulse({away * static_cast<float>(engine.GetRandom().Range(1, 2)), 0});
    }
    engine.Destroy(GetObject());
}

}  // namespace game
