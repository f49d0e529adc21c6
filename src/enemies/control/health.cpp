/*
 * Turns hits into lost health, feedback and finally the object's death. TakeDamage ignores a hit,
 * deflects it or passes it to Hurt, which adds up damage, lowers CurrentHealth and starts the
 * effects and the flash. At zero, DestroyObject stops the object from acting at once and drops its
 * loot, and Deactivate completes the death after a delay. Timed routines undo the temporary
 * states: the hurt lock and the animator's "Deflect" and "Hurt". Once _destroyed is set,
 * TakeDamage refuses further hits, so a death is not started twice that way.
 */
#include "enemies/control/health.h"

#include <algorithm>

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/optimize.h"
#include "enemies/control/stompable.h"
#include "game/audio/background_music.h"
#include "game/audio/fight_music.h"
#include "game/audio/pitch_changer.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/power/fuse.h"
#include "level_objects/scenery/effects.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"
#include "player/controller/extension_methods.h"

namespace game {

using platform::AnimatorParameterType;
using platform::Object;
using platform::SpriteRenderer;
using platform::Vec2;
using platform::Vec3;

namespace {

// A null animator gives false, so callers may use the pointer without another test once this
// returns true.
bool HasBool(platform::Animator* animator, std::string_view name) {
    return animator && ExtensionMethods::HasParameterOfType(*animator, name, AnimatorParameterType::Bool);
}

}  // namespace

// ------------------------------------------------------------------ start-up

void Health::Start() {
    CurrentHealth = InitialHealth;
    FindParts();
}

// Each enabling starts at full health again, whatever was lost before.
void Health::OnEnable() { CurrentHealth = InitialHealth; }

void Health::FindParts() {
    // Start searches in any case; the flag only spares TakeDamage from repeating the search. Parts
    // not found stay null and are tested where they are used.
    _found = true;
    if (Object* holder = GetEngine().Find("GameManagers"))
        if (auto* music = holder->GetComponent<BackgroundMusic>()) _fightMusic = music->fightMusic;
    _character = GetComponent<CharacterBehavior>();
    _animator = GetComponentInParent<platform::Animator>();
    _box = GetComponent<platform::BoxCollider2D>();
    _renderer = GetComponent<SpriteRenderer>();
    auto* pitch = GetComponentInParent<PitchChanger>();
    _pitch = pitch ? pitch->Pitch() : 0;
}

// ------------------------------------------------------------------ a hit

void Health::TakeDamage(int damage, Object* instigator, bool melee) {
    if (!_found) FindParts();  // hit before its scene start
    // Comes before the other tests, so a hit on a dying object cannot deflect, flash or drop loot
    // a second time.
    if (_destroyed) return;
    // The short lock after a hurting hit does not stop a scripted kill of the object itself.
    const bool scriptedThroughLock = _hurtLocked && instigator == &GetObject();
    // When TakesDamage is off without _hurtLocked, even the object's own hit is refused.
    if (!TakesDamage && !scriptedThroughLock) return;
    // With a threshold of 3, a hit of 2 is deflected and one of 3 hurts. A deflected hit adds
    // nothing to _hurtDamage and starts no lock.
    if (damage < MinDamageThreshold) {
        Deflect();
        return;
    }
    Hurt(damage, instigator, melee);
}

void Health::Deflect() {
    platform::Animator* animator = _animator.Get();
    if (!animator) return;
    // An animator without this parameter cannot show a deflection, so the sprite flashes instead;
    // that hit is neither counted nor given the deflect sound.
    if (!HasBool(animator, "Deflect")) {
        StartFlicker();
        return;
    }
    // While one deflection is showing, further weak hits are swallowed, so each StopDeflect ends
    // the deflection it was started for.
    if (animator->GetBool("Deflect")) return;
    animator->SetBool("Deflect", true);
    Play(DeflectSfx, 1);
    ++DeflectionCount;
    StartRoutine(StopDeflect(0.3f));
}

void Health::Hurt(int damage, Object* instigator, bool melee) {
    // 1. a moment of no further hits
    if (MinTimeBetweenHurt) {
        // The hit that starts the lock carries on below; it is later hits that TakeDamage turns
        // away until ResetLayerCollision runs.
        TakesDamage = false;
        _hurtLocked = true;
        StartRoutine(ResetLayerCollision(HurtLockSeconds));
    }
    // 2. the camera feels it
    ShakeCamera({0.25f * ShakeIntensity, 0.5f, 1});
    // 3. damage adds up to a lost point
    bool pointLost = false;
    // With MinHurtDamage 3, a first hit of 2 costs nothing; a second brings the sum to 4, takes
    // one point and resets the sum to 0, so the extra 1 is lost. With MinHurtDamage 0 a hit counts
    // in full: health 5 less damage 2 leaves 3.
    _hurtDamage += damage;
    if (_hurtDamage >= MinHurtDamage) {
        pointLost = true;
        _hurtDamage = 0;
        // Tells the Flicker started at the end of this hit to clear "Hurt" and, where
        // StopsWalkOnHit is set, to restart the walker stopped below.
        _hurtEnable = true;
        CurrentHealth = std::max(0, CurrentHealth - (MinHurtDamage > 0 ? 1 : damage));
        if (HasBool(_animator.Get(), "Hurt") && !_animator->GetBool("Hurt")) _animator->SetBool("Hurt", true);
        if (StopsWalkOnHit)
            if (auto* walker = GetComponentInParent<AISimpleWalk>()) walker->Disable();
        // With MinHurtDamage 0 this sound is kept for the hit that empties the health.
        if (MinHurtDamage > 0 || CurrentHealth == 0) PlayReallyHurt();
    }
    // 4. the hurt effect where the hit came from
    if (!HurtEffect.empty()) {
        // Without an instigator the effect appears at the object itself.
        const Vec3 at = instigator ? instigator->GetTransform().Position() : GetTransform().Position();
        SpawnEffect(GetEngine(), HurtEffect, at, GetTransform().EulerZ());
    }
    // 5. the fight music rises
    if (PlayFightMusic)
        if (FightMusic* music = _fightMusic.Get()) music->Play();
    // 6. the death
    if (CurrentHealth <= 0) {
        // Must be set before DestroyObject, which calls Drop straight away. A melee kill of an
        // object with Optimize thus yields health instead of its configured drop.
        if (melee && GetComponent<Optimize>()) popResult = PopEnum::Health;
        DestroyObject();
        _destroyed = true;
        // Leaving here skips StartFlicker, so the fatal hit starts no routine that would clear
        // "Hurt" or set the walker going again.
        return;
    }
    // 7. a hit that cost no point still sounds
    if (!pointLost) Play(HurtSfx, 1 + _pitch);
    // 8. the flash
    StartFlicker();
}

void Health::PlayReallyHurt() {
    // A draw of 5 or more picks AltDestroySfx; without that clip no random number is drawn.
    // Despite its name the clip can also sound for a lost point that does not kill.
    if (AltDestroySfx && GetEngine().GetRandom().Range(0, 8) > 4) Play(AltDestroySfx, 1 + _pitch);
    else Play(ReallyHurtSfx, 1 + _pitch);
}

platform::Routine Health::StopDeflect(float delay) {
    co_await platform::Wait(delay);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Deflect", false);
}

platform::Routine Health::ResetLayerCollision(float delay) {
    co_await platform::Wait(delay);
    TakesDamage = true;
    _hurtLocked = false;
}

// ------------------------------------------------------------------ the flash

void Health::StartFlicker() {
    if (!_renderer) _renderer = GetComponent<SpriteRenderer>();
    if (!_renderer) {
        GetLog().Info("Warning: " + GetObject().Name() + " has no sprite to flicker");
        return;
    }
    StartRoutine(Flicker());
}

// Does two jobs in sequence: the flash itself and, after a hit that cost a point, the recovery
// from being hurt. The renderer is resolved again after each wait because it may vanish in
// between.
platform::Routine Health::Flicker() {
    Flickering = true;
    for (int i = 0; i < flickerCount; ++i) {
        if (SpriteRenderer* r = _renderer.Get()) r->SetMaterial(SpriteRenderer::SilhouetteMaterial);
        co_await platform::Wait(flickerSpeed);
        if (SpriteRenderer* r = _renderer.Get()) r->SetMaterial(SpriteRenderer::DefaultMaterial);
        co_await platform::Wait(flickerSpeed);
    }
    if (SpriteRenderer* r = _renderer.Get()) r->SetColor(platform::Color::White());
    Flickering = false;
    // A flash from a deflected hit, or from one that cost no point, normally ends here.
    if (!_hurtEnable) co_return;
    // Cleared before the wait, so of several overlapping flashes only one does the recovery for a
    // lost point. A new loss during the wait sets it again for its own flash.
    _hurtEnable = false;
    co_await platform::Wait(0.8f);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Hurt", false);
    if (StopsWalkOnHit) StartRoutine(Walk());
}

platform::Routine Health::Walk() {
    // Walking resumes about 2 * flickerCount * flickerSpeed + 0.8 + WalkDelay seconds after the
    // hit.
    co_await platform::Wait(WalkDelay);
    if (auto* walker = GetComponentInParent<AISimpleWalk>()) walker->Walk();
}

// ------------------------------------------------------------------ the death

void Health::DestroyObject() {
    // Set here as well as in Hurt, so a death started by calling this directly also blocks later
    // hits.
    _destroyed = true;
    Object& self = GetObject();
    // 1-2. it stops moving and shooting
    if (auto* controller = GetComponent<EnemyController>()) controller->SetEnabled(false);
    if (auto* shooter = GetComponent<AIShootOnSight>()) {
        shooter->CancelShoot();
        shooter->SetEnabled(false);
    }
    // 3. the dying animation
    if (auto* animator = GetComponentInParent<platform::Animator>(); HasBool(animator, "Dying"))
        animator->SetBool("Dying", true);
    // 4. nothing touches it any more
    if (ClearsParentColliders) {
        // Climbs from this object to the root, since the boxes that touch the player may sit on a
        // parent. Colliders of other shapes are left alone.
        for (Object* o = &self; o; o = o->Parent())
            for (auto* box : o->GetComponents<platform::BoxCollider2D>())
                if (box->Enabled()) {
                    box->SetEnabled(false);
                    box->SetTrigger(false);
                }
        // With its boxes off, a moving body would drop through the floor, so its speed and gravity
        // are removed too.
        if (auto* body = GetComponentInParent<platform::Rigidbody2D>(); body && body->Type != platform::BodyType::Static) {
            body->SetVelocity({});
            body->SetGravityScale(0);
        }
    }
    // 5-6. it hurts no one, senses nothing, and a corpse bounces no one
    if (auto* contact = GetComponentInParent<GiveDamageToPlayer>()) {
        contact->DamageToGive = 0;
        contact->SetEnabled(false);
    }
    if (auto* react = GetComponentInParent<AIReact>()) react->SetEnabled(false);
    if (auto* stomp = GetComponentInParent<Stompable>()) stomp->SetEnabled(false);
    // 7. in front of the level
    self.SetLayer(platform::Layers::Foreground);
    // 8-9. the burst and the drop
    if (!HurtBurstAnimation.empty()) SpawnAtSelf(HurtBurstAnimation, yOffset);
    // The loot appears when the death begins, not after DestroyDelay.
    Drop();
    // 10. the last step after the delay
    StartRoutine(Deactivate(DestroyDelay + 0.001f));
}

void Health::Drop() {
    Object& self = GetObject();
    platform::Random& random = GetEngine().GetRandom();
    switch (popResult) {
        case PopEnum::None: return;
        // The amounts are drawn anew for each death; only the Health drop is a fixed single one.
        case PopEnum::MiniGems: Gem::popIntoMiniGems(self, random.Range(3, 6)); return;
        case PopEnum::Gems: Gem::popIntoGems(self, random.Range(3, 6)); return;
        case PopEnum::Shards: Gem::popIntoShards(self, random.Range(2, 3)); return;
        case PopEnum::IceShards: Gem::popIntoIceShards(self, random.Range(2, 3)); return;
        case PopEnum::PinkShards: Gem::popIntoPinkShards(self, random.Range(2, 3)); return;
        case PopEnum::PurpleShards: Gem::popIntoPurpleShards(self, random.Range(2, 3)); return;
        case PopEnum::Health: Gem::popIntoHealth(self, 1); return;
    }
}

platform::Routine Health::Deactivate(float duration) {
    // DestroyObject adds 0.001 to DestroyDelay, so the wait is above zero even when the delay is
    // 0.
    co_await platform::Wait(duration);
    Object& self = GetObject();
    platform::Transform& t = GetTransform();
    // 1-2. a player's state, a sprite without an animator of its own
    if (CharacterBehavior* character = _character.Get()) character->BehaviorState.IsDead = true;
    // Without an animator here, no dead pose can replace the sprite, so it is hidden at once;
    // otherwise it stays visible for the "Dead" animation.
    if (!GetComponent<platform::Animator>())
        if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
    // 3. the bang
    ShakeCamera({ShakeIntensity, 0.5f, 1});
    Play(DestroySfx, 1);
    // 4-5. burst and smoke
    if (!DestroyBurstAnimation.empty()) SpawnAtSelf(DestroyBurstAnimation, yOffset);
    if (!DestroySmokeAnimation.empty())
        if (Object* smoke = SpawnAtSelf(DestroySmokeAnimation, 0); smoke && AlignDestroyToFloor) {
            auto height = [](Object& o) {
                auto* r = o.GetComponentInChildren<SpriteRenderer>();
                return r ? r->WorldBounds().height : 0.0f;
            };
            const Vec3 p = t.Position();
            // Lines up the lower edges of two sprites centred on their positions: at y 100, with
            // heights 40 and 20, the smoke goes to 100 - 20 + 10 = 90, and both end at 80. A
            // missing sprite counts as height 0.
            smoke->GetTransform().SetPosition(
                {p.x, p.y - height(self) / 2 + height(*smoke) / 2, smoke->GetTransform().Position().z});
        }
    // 6. the remains, with the fuse's save slot when they are a plug
    if (!Remains.empty()) {
        // Placed under this object's parent rather than the object itself, so the remains stay
        // when it is switched off below.
        Object* remains = GetEngine().Instantiate(Remains, t.Position(), t.EulerZ(), self.Parent());
        if (!remains) {
            GetLog().Info("Warning: " + Remains + " not found!");
        } else {
            if (RemainsBehind) remains->GetTransform().Translate({0, 0, 10});
            Fuse* fuse = GetComponentInParent<Fuse>();
            Plug* plug = remains->GetComponent<Plug>();
            if (fuse && plug) plug->SaveIndex = fuse->SaveIndex;
        }
    }
    // 7. what stands near takes a hit
    if (DamageNearby != 0) HurtNearby();
    // 8. dead
    if (auto* animator = GetComponentInParent<platform::Animator>(); HasBool(animator, "Dead"))
        animator->SetBool("Dead", true);
    // 9. burst into pixels, or go
    if (auto* burst = GetComponent<platform::PixelBurst>()) {
        if (GameManager* manager = GameManager::Current(GetEngine()); manager && manager->Grid)
            burst->GetObject().SetParent(&manager->Grid->GetObject(), true);
        burst->Explode();
        // An object that bursts skips the switch-off below and is left active by this routine.
        co_return;
    }
    // Leaves "Dead" set for 0.1 s before the object disappears.
    co_await platform::Wait(0.1f);
    self.SetActive(false);
}

// Centred on the object's place in the world (not its place under its parent).
void Health::HurtNearby() {
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    const Vec2 centre = GetTransform().Position().xy();
    for (platform::Collider2D* collider : physics.OverlapCircleAll(centre, NearbyRadius, DamageMask)) {
        // Only the box found by FindParts is skipped; a hit through another collider of this
        // object is refused by _destroyed.
        if (collider == _box.Get()) continue;
        Object& other = collider->GetObject();
        // A neighbour killed here may strike back from its own Deactivate; this object then
        // ignores the hit, so two of them cannot keep setting each other off.
        if (auto* health = other.GetComponent<Health>()) health->TakeDamage(DamageNearby, &GetObject(), false);
        if (auto* body = other.GetComponent<platform::Rigidbody2D>()) {
            // Copied, changed and written back, so the body's other constraints stay as they were.
            auto constraints = body->Constraints;
            constraints.FreezeRotation = true;
            body->SetConstraints(constraints);
            body->AddForce({0, -0.1f});
        }
    }
}

// ------------------------------------------------------------------ helpers

void Health::ShakeCamera(Vec3 shake) {
    // Without a main camera or its controller the shake is silently left out.
    if (Object* camera = GetEngine().FindWithTag("MainCamera"))
        if (auto* controller = camera->GetComponent<CameraController>()) controller->Shake(shake);
}

void Health::Play(const SoundClip& clip, float pitch) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, pitch);
}

Object* Health::SpawnAtSelf(const std::string& path, float up) {
    const platform::Transform& t = GetTransform();
    // The offset is added along the world's y axis, so a tilted object still gets its burst
    // straight above. The result may be null, which the smoke step checks.
    return SpawnEffect(GetEngine(), path, t.Position() + Vec3{0, up, 0}, t.EulerZ());
}

}  // namespace game
