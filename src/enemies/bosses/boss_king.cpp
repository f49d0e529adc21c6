/*
 * Drives the king through a stage machine in which _stage decides what each physics step does.
 * FixedUpdate moves it on when something is observed, such as touching ground or the Hurt flag,
 * while timed routines such as StartFight and StopBeam move it on after a wait. Start has to run
 * first, since it fetches the components the rest works through. Number picks the leg and with it
 * the entry, the landing and the shield's last answer. Once _wasDead is set, the steps no longer
 * act.
 */
#include "enemies/bosses/boss_king.h"

#include <cmath>

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_wasp.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "level_objects/traps/energy_spike.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

// --- set-up and the step ------------------------------------------------------------------

void BossKing::Start() {
    _controller = GetComponent<EnemyController>();
    _animator = GetComponent<Animator>();
    _health = GetComponent<Health>();
    _walk = GetComponent<AISimpleWalk>();
    _ai = GetComponent<AIShootOnSight>();
    _sprite = GetComponent<SpriteRenderer>();
    _trail = GetComponent<SpriteTrail>();
    if (AISimpleWalk* walk = _walk.Get()) walk->SetEnabled(false);
    SetShooter(false);
    // The three beam pieces get the same damage and stay hidden until StartBeam has placed them;
    // an unassigned piece is skipped.
    for (const Ref<Object>& piece : {Beam, Beam2, BeamEnd}) {
        if (!piece) continue;
        piece->SetActive(false);
        if (auto* damage = piece->GetComponent<GiveDamageToPlayer>()) damage->DamageToGive = BeamDamage;
    }
    Play(DashSound);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "DashUp", true);
    SetTrail(true);
    // _stage still holds its initial Jump here, so FixedUpdate lifts the king during these 2.5
    // seconds, until StartFight sets Fall.
    StartRoutine(StartFight(2.5f));
}

// True as soon as health reaches 0, even before FixedUpdate has noticed, and it stays true through
// _wasDead. A king without Health counts as alive until that flag is set.
bool BossKing::IsDead() const {
    const Health* health = _health.Get();
    return _wasDead || (health && health->CurrentHealth <= 0);
}

void BossKing::FixedUpdate() {
    if (!GameManager::Instance(GetEngine()).Player) return;
    // Killed by an ordinary hit: the fight is over as surely as by the script.
    if (!_wasDead && IsDead()) {
        // DieScripted sets this flag itself, so a scripted death does not come through here and
        // the music is not started twice.
        _wasDead = true;
        SetShooter(false);
        if (!_musicRestored) {
            _musicRestored = true;
            SoundManager::Instance(GetEngine()).PlayRegularMusic();
        }
    }
    if (_wasDead) return;
    EnemyController* controller = _controller.Get();
    Animator* animator = _animator.Get();
    switch (_stage) {
        case Stage::Jump:
            // Set anew in each step, so the king keeps rising for as long as a routine leaves it
            // in Jump.
            if (controller) controller->SetVerticalForce(16);
            break;
        case Stage::Fall:
            if (controller && controller->State.IsGrounded()) Landed();
            break;
        case Stage::Bazooka:
            // Repeated each step because StopBeam only changes the stage: the gun and the low
            // threshold come back here.
            SetShooter(true);
            SetThreshold(1);
            if (animator && animator->GetBool("Hurt")) {
                SetThreshold(10);
                _stage = Stage::Shield;
            }
            break;
        case Stage::Shield:
            ShieldRule();
            break;
        default:
            break;
    }
    if (controller) {
        BriskTools::UpdateAnimatorFloat(animator, "Speed", std::fabs(controller->Speed().x));
        BriskTools::UpdateAnimatorFloat(animator, "SpeedY", controller->Speed().y);
        BriskTools::UpdateAnimatorBool(animator, "Grounded", controller->State.IsGrounded());
    }
}

void BossKing::Landed() {
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->FlipY = false;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "DashUp", false);
    Play(LandSound);
    _stage = Stage::Bazooka;
    if (Number == 1) PopEnergySpikes();
}

// A wave running outward from the king at 24 units per second.
void BossKing::PopEnergySpikes() {
    // A spike's delay is its horizontal distance divided by the wave speed: one 12 units to either
    // side pops after 12 / 24 = 0.5 seconds, and height adds nothing.
    const Vec3 here = GetTransform().Position();
    for (Collider2D* hit : PhysicsWorld::Of(GetEngine()).OverlapCircleAll(here.xy(), SpikeRadius, Layers::Bit(Layers::Safe)))
        if (auto* spike = hit->GetObject().GetComponent<EnergySpike>())
            spike->StartRoutine(spike->Popup(std::fabs(spike->GetTransform().Position().x - here.x) / SpikeWaveSpeed));
}

// --- the leap in -------------------------------------------------------------------------------

Routine BossKing::StartFight(float delay) {
    co_await Wait(delay);
    _stage = Stage::Fall;
    SetTrail(false);
    if (Number != 0) {
        if (SpriteRenderer* sprite = _sprite.Get()) sprite->FlipY = true;  // head first
    } else {
        BriskTools::UpdateAnimatorBool(_animator.Get(), "DashUp", false);
        StartRoutine(Hover(0.1f));
    }
}

// The first-leg king hangs in the air while other enemies remain, then takes the gems.
Routine BossKing::Hover(float delay) {
    co_await Wait(delay);
    EnemyController* controller = _controller.Get();
    const auto others =
        PhysicsWorld::Of(GetEngine()).OverlapCircleAll(GetTransform().Position().xy(), HoverRadius, Layers::Bit(Layers::Enemies));
    // One collider in the circle does not hold the king, two or more do. The check repeats through
    // a fresh Hover every 0.75 seconds until fewer than two are found.
    if (others.size() >= 2) {
        if (controller) controller->FreezeY = true;
        StartRoutine(Hover(0.75f));
    } else {
        if (controller) controller->FreezeY = false;
        SuckUpGems();
    }
}

// --- the shield and its answers ------------------------------------------------------------------

float BossKing::Facing() const { return -GetTransform().LocalScale().x; }

// Runs once per physics step in the Shield stage. The conditions are tested in order and each
// early return leaves the rest to a later step, so a king that still has to turn gives no answer
// yet, whatever it has deflected.
void BossKing::ShieldRule() {
    // 1.
    if ((Beam && Beam->ActiveSelf()) || _wasDead) return;
    // 2.
    SetShooter(false);
    // 3. turn to face player one; a player behind it can hurt it in that step
    CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get();
    AISimpleWalk* walk = _walk.Get();
    Health* health = _health.Get();
    if (!one || !health) return;
    // The x scale is the reverse of the facing: -1 looks right, 1 looks left. With scale 1, the
    // king at x 5 and the player at 12, playerRight is true and faces is false, so it turns. The
    // test needs exactly 1 or -1.
    const float scale = GetTransform().LocalScale().x;
    const bool playerRight = one->GetTransform().Position().x > GetTransform().Position().x;
    const bool faces = (scale == -1 && playerRight) || (scale == 1 && !playerRight);
    if (!faces) {
        if (walk) walk->ChangeDirection("boss");
        SetThreshold(1);
        return;
    }
    // 4. hits below 10 are deflected and counted
    if (walk) walk->Disable();
    SetThreshold(10);
    // 5.
    if (health->DeflectionCount < DeflectionsBeforeAnswer) return;
    // 6. the first answer: the beam
    if (ShieldAttackCount == 0) {
        // Leaving Shield keeps ShieldRule from running in the next step, so the two beam routines
        // start only once.
        _stage = Stage::Beam;
        ShieldAttackCount = 1;
        BriskTools::UpdateAnimatorBool(_animator.Get(), "StandUp", true);
        // Starts the count over, so the next answer takes six new deflections.
        health->DeflectionCount = 0;
        Play(SpeakSfx);
        // Both waits run side by side from here: the beam appears at 0.5 seconds and goes at 1.25,
        // so it lasts about 0.75.
        StartRoutine(StartBeam(0.5f));
        StartRoutine(StopBeam(1.25f));
        return;
    }
    // 7. later, first leg: off it goes, a wasp comes
    if (Number == 0) {
        Play(DashSound);
        BriskTools::UpdateAnimatorBool(_animator.Get(), "DashUp", true);
        SetTrail(true);
        // The same lift as in the opening; it also keeps this branch from being entered again
        // before the swap.
        _stage = Stage::Jump;
        StartRoutine(SwapInWasp(1.5f));
        return;
    }
    // 8. later, second leg: the end
    if (health->CurrentHealth >= 1) DieScripted();
}

// The flags are set before the damage is dealt, so the next FixedUpdate takes the death as already
// handled.
void BossKing::DieScripted() {
    if (!DischargeEffect.empty() &&
        !GetEngine().Instantiate(DischargeEffect, GetTransform().Position() + Vec3{0, 0.5f, 0}, GetTransform().EulerZ()))
        GetLog().Info("Warning: " + DischargeEffect + " not found!");
    _wasDead = true;
    SetShooter(false);
    Play(DeadSound);
    _musicRestored = true;
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
    if (Health* health = _health.Get()) {
        health->MinHurtDamage = 0;
        health->TakeDamage(1000, &GetObject(), false);
    }
}

// Fits the three pieces between the beam's start and the platform it hits, and shows them only if
// that worked. A missing piece, no hit within BeamLength or a middle without width leaves the beam
// hidden; StopBeam still returns the king to its bazooka.
Routine BossKing::StartBeam(float delay) {
    co_await Wait(delay);
    if (AISimpleWalk* walk = _walk.Get()) walk->Disable();
    Play(BeamSound);
    Object* beam = Beam.Get();
    Object* middle = Beam2.Get();
    Object* end = BeamEnd.Get();
    if (!beam || !middle || !end) co_return;
    const float facing = Facing();
    const Vec3 from = beam->GetTransform().Position();
    RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), from.xy(), {facing, 0}, BeamLength,
                                                Layers::Bit(Layers::Platforms), true, Color::Red());
    if (!hit.collider) co_return;
    auto* middleSprite = middle->GetComponent<SpriteRenderer>();
    const float width = middleSprite ? middleSprite->WorldBounds().width : 0;
    // A middle piece with no width cannot be stretched to fit.
    if (width <= 0) {
        GetLog().Info("BossKing " + GetObject().Name() + ": the beam's middle has no width; no beam");
        co_return;
    }
    // With from.x 10, a hit at 30, facing 1 and a middle 4 wide at x scale 1, v is 20, the new
    // scale is 20 / 4 = 5 and the middle moves to 10 + (10 - 2) = 18.
    const float v = std::fabs(from.x - hit.point.x);
    middle->GetTransform().SetLocalScale({v / width * middle->GetTransform().LocalScale().x, 1, 0});
    const Vec3 m = middle->GetTransform().Position();
    middle->GetTransform().SetPosition({from.x + (v / 2 - 2) * facing, m.y, m.z});
    const Vec3 e = end->GetTransform().Position();
    // The x scale is opposite to the facing, so the end sits 3 units back from the hit, at 27 in
    // the example above.
    end->GetTransform().SetPosition({hit.point.x + 3 * GetTransform().LocalScale().x, e.y, e.z});
    beam->SetActive(true);
    middle->SetActive(true);
    end->SetActive(true);
}

Routine BossKing::StopBeam(float delay) {
    co_await Wait(delay);
    for (const Ref<Object>& piece : {Beam, Beam2, BeamEnd})
        if (piece) piece->SetActive(false);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "StandUp", false);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Deflect", false);
    // Not back to Shield: the king has to be hurt once more before the shield returns.
    _stage = Stage::Bazooka;
}

Routine BossKing::SwapInWasp(float delay) {
    co_await Wait(delay);
    if (!Wasp.empty()) {
        if (Object* o = GetEngine().Instantiate(Wasp, WaspEntry)) {
            if (auto* wasp = o->GetComponent<BossWasp>()) {
                wasp->StartBars = false;
                wasp->Number = Number + 1;
            }
        } else {
            GetLog().Info("Warning: " + Wasp + " not found!");
        }
    }
    // The king goes even if no wasp could be created.
    GetEngine().Destroy(GetObject());
}

// --- helpers --------------------------------------------------------------------------------------

void BossKing::SetShooter(bool on) {
    if (AIShootOnSight* shooter = _ai.Get()) shooter->SetEnabled(on);
}

void BossKing::SetThreshold(int threshold) {
    if (Health* health = _health.Get()) health->MinDamageThreshold = threshold;
}

void BossKing::SetTrail(bool on) {
    if (SpriteTrail* trail = _trail.Get()) trail->SetEmitting(on);
}

void BossKing::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

}  // namespace game
