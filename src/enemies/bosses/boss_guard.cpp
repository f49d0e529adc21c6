/*
 * Drives a boss fight from FixedUpdate: it waits for the sensing, then for the landing, and then
 * hands each grounded step to the method of the current phase. Coroutines do whatever needs a
 * delay and report back through the animator's flags, the damage threshold and the member latches.
 * The pair phase and oldPhase marks a hand-over: while oldPhase still names the previous phase,
 * Phase2 and Phase3 run their one-time entry work. A threshold of 100 shuts hits out and 1 lets
 * them in, so the order in which routines set it decides when the guard can be hurt.
 */
#include "enemies/bosses/boss_guard.h"

#include <cmath>

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/chat/ai_say_things.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/traps/popup_spike.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

constexpr float OverheadReach = 2;  // a player this close above is stabbed
constexpr float PauseReach = 8;     // a player this close above (jumping over) makes it turn
constexpr float SpikeWaveRadius = 24;
constexpr float SpikeWaveSpeed = 32;  // units per second, outward from the guard
constexpr Vec3 ArenaMiddle{-4, -13, 0};
constexpr Vec3 GuardShake{0.5f, 0.75f, 1};

// Can be null, so each caller tests the result before using it.
CharacterBehavior* PlayerOne(Engine& engine) { return GameManager::Instance(engine).Player.Get(); }

}  // namespace

// --- set-up and the step ------------------------------------------------------------------

void BossGuard::Start() {
    // 1. an already beaten guard stays away
    if (CheckDefeated()) return;

    // 2. parts, camera, standing still and deflecting everything
    _walk = GetComponent<AISimpleWalk>();
    _animator = GetComponent<Animator>();
    _controller = GetComponent<EnemyController>();
    _health = GetComponent<Health>();
    _sprite = GetComponent<SpriteRenderer>();
    _trail = GetComponent<SpriteTrail>();
    sayThings = GetComponent<AISayThings>();
    // The order of the box colliders on the object matters: the second is the upward spear and the
    // third the forward one. Reordering them would swap the two attacks' hit areas.
    std::vector<BoxCollider2D*> boxes = GetComponents<BoxCollider2D>();
    if (boxes.size() >= 3) {
        _spearUpCollider = boxes[1];
        _spearCollider = boxes[2];
    } else {
        GetLog().Info("BossGuard " + GetObject().Name() + ": no spear colliders (needs three box colliders)");
    }
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    if (AISimpleWalk* walk = _walk.Get()) walk->Disable();
    SetThreshold(100);
    CheckDestroyDelay(DeathDelay);

    // 3. the arena's floor spikes
    SpawnSpikes();
}

void BossGuard::SpawnSpikes() {
    for (int i = 0; i < SpikeCount; ++i) {
        // The row runs from x = -15 (i = 0) to -15 + 2 * 11 = 7 (i = 11). The spikes are created
        // under the guard's parent, not under the guard, since they must stay put while it walks.
        const Vec3 at{SpikeLeftX + SpikeStep * static_cast<float>(i), SpikeY, SpikeZ};
        if (!GetEngine().Instantiate("Obstacles/PopupSpikes", at, 0, GetObject().Parent())) {
            GetLog().Info("Warning: Obstacles/PopupSpikes not found!");
            // One failure means the template is missing for all twelve, so stop after a single
            // warning.
            return;
        }
    }
}

void BossGuard::FixedUpdate() {
    // 1. dying: the death routine has it
    if (_wasDead) return;

    // 2. the fight begins when the player is sensed
    if (Flag("Reacting") && !_started) {
        // Set before DropIn so that the freeze, the walls and the music are triggered once, though
        // "Reacting" may stay on for many steps.
        _started = true;
        DropIn();
        return;
    }

    // 3. the landing and the phases need ground under it
    EnemyController* controller = _controller.Get();
    // Without a controller the guard counts as airborne, and the steps below never get past the
    // landing.
    const bool grounded = controller && controller->State.IsGrounded();
    SetFlag("Grounded", grounded);
    if (!_started) return;

    // 4. the landing
    if (!_wasStarted) {
        // The first grounded step after the start counts as the landing, so the guard has to hang
        // clear of the ground until Drop changes its gravity.
        if (grounded) {
            _wasStarted = true;
            Landed();
        }
        return;
    }

    // 5.
    if (!grounded) return;

    // 6. death
    if (Flag("Dying")) {
        // Tested after the ground check, so a guard killed in the air starts its death on touching
        // down. The latch makes later steps return at the top, and Dead is started once.
        _wasDead = true;
        if (AISimpleWalk* walk = _walk.Get()) walk->SetEnabled(false);
        if (auto* react = GetComponent<AIReact>()) react->SetEnabled(false);
        StartRoutine(Dead(DeathDelay));
        return;
    }

    // 7. the forward spear hurts only while it attacks
    if (BoxCollider2D* spear = _spearCollider.Get()) spear->SetEnabled(Flag("Attack"));

    // 8. the phase
    switch (phase) {
        case StageEnum::Phase1: Phase1(); break;
        case StageEnum::Phase2: Phase2(); break;
        case StageEnum::Phase3: Phase3(); break;
        case StageEnum::NotStarted: break;
    }
}

// --- dropping in ------------------------------------------------------------------------------

void BossGuard::DropIn() {
    // The player stays frozen until Taunt thaws it, 0.25 s after the landing.
    GameManager::Instance(GetEngine()).FreezeCharacter();
    CloseWalls();
    SoundManager::Instance(GetEngine()).PlayBossMusic();
    StartRoutine(Drop(1.25f));
}

Routine BossGuard::Drop(float delay) {
    co_await Wait(delay);
    if (CameraController* camera = sceneCamera.Get()) {
        // Saved here and put back by Taunt. The temporary offset shifts the view 4 units down,
        // toward where the guard will land.
        oldOffset = camera->CameraOffset;
        camera->CameraOffset = {0, -4, 0};
        camera->_target = &GetObject();
    }
    if (EnemyController* controller = _controller.Get()) controller->Parameters().Gravity = -80;
}

void BossGuard::Landed() {
    if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(GetTransform().Position(), false);
    if (LandSfx) SoundManager::Instance(GetEngine()).PlaySound(LandSfx, GetTransform().Position(), false, 1);
    if (SpriteTrail* trail = _trail.Get()) trail->SetEmitting(false);
    ShakeCamera();
    // Delays count from the landing: the spike wave comes almost at once, the player is freed at
    // 0.25 s, the camera moves to the arena's middle at 2 s and the first attack starts at 3.5 s.
    // TalkSmack gets 0 because in phase 1 it says a single line and ends.
    StartRoutine(TalkSmack(0));
    StartRoutine(PopupSpikes(0.001f));
    StartRoutine(Taunt(0.25f));
    StartRoutine(FreezeMiddle(2));
    StartRoutine(Attack(3.5f));
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(2));
}

Routine BossGuard::Taunt(float delay) {
    co_await Wait(delay);
    if (CameraController* camera = sceneCamera.Get()) camera->CameraOffset = oldOffset;
    GameManager::Instance(GetEngine()).ThawCharacter();
    if (TauntSfx) SoundManager::Instance(GetEngine()).PlaySound(TauntSfx, GetTransform().Position(), false, 1);
}

Routine BossGuard::FreezeMiddle(float delay) {
    co_await Wait(delay);
    if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(ArenaMiddle, false);
}

Routine BossGuard::TalkSmack(float duration) {
    co_await Wait(0.1f);
    AISayThings* say = sayThings.Get();
    if (phase == StageEnum::Phase1) {
        if (say) say->SaySomething(0, 3);
        co_return;
    }
    // Turns the picture toward the player without touching the scale that FacesPlayerOne reads.
    // ChargeUp resets the flip before phase 3, as a charging guard must look where it runs.
    if (SpriteRenderer* sprite = _sprite.Get())
        if (CharacterBehavior* one = PlayerOne(GetEngine()))
            sprite->FlipX = GetTransform().Position().x > one->GetTransform().Position().x;
    if (say) say->SaySomething(1, 3);
    // With the 3 s that Phase2 passes, the lines come at 0.1, 3.1 and 6.1 s, all before ChargeUp
    // acts at 9 s.
    co_await Wait(duration);
    if (say) say->SaySomething(2, 3);
    co_await Wait(duration);
    if (say) say->SaySomething(3, 3);
    if (TauntSfx) SoundManager::Instance(GetEngine()).PlaySound(TauntSfx, GetTransform().Position(), false, 1);
}

// --- phase 1: walking, stabbing, spike waves ------------------------------------------------

Routine BossGuard::Attack(float delay) {
    co_await Wait(delay);
    // An attack still waiting when the charges begin must not reset the walk or lower the
    // threshold to 1.
    if (Flag("Charging")) co_return;
    if (AttackSfx) SoundManager::Instance(GetEngine()).PlaySound(AttackSfx, GetTransform().Position(), false, 1);
    // Undoes both kinds of Halt: the upward spear goes in, both flags clear, and Walk() restarts
    // the walk that Halt disabled.
    if (BoxCollider2D* up = _spearUpCollider.Get()) up->SetEnabled(false);
    SetFlag("PlayerOverhead", false);
    SetFlag("Pause", false);
    SetFlag("Attack", true);
    SetThreshold(1);
    if (AISimpleWalk* walk = _walk.Get()) {
        walk->TurnAtWalls = true;
        walk->Walk();
    }
}

void BossGuard::Halt(const char* flag) {
    SetFlag(flag, true);
    SetFlag("Attack", false);
    if (AISimpleWalk* walk = _walk.Get()) walk->Disable();
    // The lock outlasts a "Pause": Attack clears that flag after 0.25 s, but no new turn can start
    // until 0.5 s, so one jump does not turn the guard back and forth.
    _canChangeDirection = false;
    StartRoutine(EnableChangeDirection(0.5f));
}

Routine BossGuard::EnableChangeDirection(float delay) {
    co_await Wait(delay);
    // A timer started just before phase 2 would otherwise lift the lock that Phase2 has set.
    if (!Flag("Taunting")) _canChangeDirection = true;
}

Routine BossGuard::OverheadAttack(float delay) {
    co_await Wait(delay);
    if (BoxCollider2D* up = _spearUpCollider.Get()) up->SetEnabled(true);
}

Routine BossGuard::TurnAround(float delay) {
    co_await Wait(delay);
    if (AISimpleWalk* walk = _walk.Get()) walk->ChangeDirection("boss");
}

// A scale of -1 means looking right and 1 looking left. At x = -9 with the player at -4, scale -1
// gives true and scale 1 false. Scales other than exactly 1 or -1, equal positions and a missing
// player all give false.
bool BossGuard::FacesPlayerOne() const {
    CharacterBehavior* one = PlayerOne(GetEngine());
    if (!one) return false;
    const float scale = GetTransform().LocalScale().x;
    const float x = GetTransform().Position().x, playerX = one->GetTransform().Position().x;
    return (scale == -1 && x < playerX) || (scale == 1 && x > playerX);
}

void BossGuard::Phase1() {
    AISimpleWalk* walk = _walk.Get();
    EnemyController* controller = _controller.Get();

    // 1. three hurts taken and at the left side: on to phase 2, turned away from the player
    if (waitForPhase2 && GetTransform().Position().x < Phase2LeftOf) {
        // If the third hurt's wave is still pending, it must not fire: it would lower the
        // threshold to 1 and restart the walk in the middle of the taunt.
        StopRoutine(popupRoutine);
        phase = StageEnum::Phase2;
        oldPhase = StageEnum::Phase1;
        waitForPhase2 = false;
        if (_canChangeDirection && FacesPlayerOne() && walk) walk->ChangeDirection("boss");
        if (walk) walk->SetEnabled(false);
        SetFlag("Hurt", true);
        if (controller) controller->SetHorizontalForce(0);
        return;
    }

    // 2. a player above: stab up, or turn under one jumping over
    if (_canChangeDirection) {
        const Vec2 from = GetTransform().Position().xy();
        const std::uint32_t players = Layers::Bit(Layers::Player);
        // The short ray goes first because a player within 2 units is also within 8. The flag is
        // tested inside the branch, so a player who stays close overhead during a stab does not
        // fall through to the "Pause" case.
        if (BriskTools::BriskRayCast(GetEngine(), from, {0, 1}, OverheadReach, players, true, Color::Yellow()).collider) {
            if (!Flag("PlayerOverhead")) {
                Halt("PlayerOverhead");
                // The upward spear comes out at 0.333 s, and at 0.667 s Attack draws it in again,
                // which leaves it out for about a third of a second.
                StartRoutine(OverheadAttack(0.333f));
                StartRoutine(TurnAround(0.667f));
                StartRoutine(Attack(0.667f));
            }
        } else if (BriskTools::BriskRayCast(GetEngine(), from, {0, 1}, PauseReach, players, true, Color::Yellow())
                       .collider &&
                   !Flag("Pause")) {
            Halt("Pause");
            StartRoutine(TurnAround(0.25f));
            StartRoutine(Attack(0.25f));
        }
    }

    // 3. each of the first three hurts: immune, faster, and a spike wave 1.5 s later
    if (Flag("Hurt") && !Flag("Dying") && !_wasHurt && hurtCounter <= 2) {
        SetThreshold(100);
        _wasHurt = true;
        if (walk) {
            walk->Speed += 1;
            walk->SetEnabled(false);
        }
        ++hurtCounter;
        if (controller) controller->SetHorizontalForce(0);
        // The handle is kept so that the change to phase 2 can cancel the wave.
        popupRoutine = StartRoutine(PopupSpikes(1.5f));
        if (hurtCounter > 2) waitForPhase2 = true;
    }
}

Routine BossGuard::PopupSpikes(float delay) {
    co_await Wait(delay);
    // After a hurt the walk therefore resumes 2.5 s later: 1.5 s to the wave and 1 s more.
    StartRoutine(ResumeWalk(1));
    const Vec3 here = GetTransform().Position();
    if (!LandEffect.empty() && !GetEngine().Instantiate(LandEffect, here + Vec3{0, 0.5f, 0}, GetTransform().EulerZ()))
        GetLog().Info("Warning: " + LandEffect + " not found!");
    if (LandSfx) SoundManager::Instance(GetEngine()).PlaySound(LandSfx, here, false, 1);
    ShakeCamera();
    // The delay grows with horizontal distance, so the spikes rise outward from the guard. With
    // the guard at x = -7, the spike at -15 waits 8 / 32 = 0.25 s and the one at 7 waits 14 / 32 =
    // 0.4375 s. Other enemies on the layer have no PopupSpike and are passed over.
    for (Collider2D* hit : PhysicsWorld::Of(GetEngine()).OverlapCircleAll(here.xy() + Vec2{0, -2}, SpikeWaveRadius,
                                                                           Layers::Bit(Layers::Enemies)))
        if (auto* spike = hit->GetObject().GetComponent<PopupSpike>())
            spike->StartRoutine(spike->Popup(std::fabs(spike->GetTransform().Position().x - here.x) / SpikeWaveSpeed));
    // Ends the immunity begun by the hurt. Clearing the latch together with the threshold lets the
    // next hit be both taken and counted.
    _wasHurt = false;
    SetThreshold(1);
}

Routine BossGuard::ResumeWalk(float delay) {
    co_await Wait(delay);
    AISimpleWalk* walk = _walk.Get();
    if (!walk) co_return;
    // A resume that comes due in phase 3 must run at charge speed, not at the speed built up in
    // phase 1.
    if (phase == StageEnum::Phase3) walk->Speed = ChargeSpeed;
    walk->SetEnabled(true);
}

// --- phase 2: the taunt and the theft ---------------------------------------------------------

void BossGuard::Phase2() {
    // Called on each grounded step of the phase, but the work below is done on the first one.
    // After that the guard waits for ChargeUp to set Phase3.
    if (oldPhase != StageEnum::Phase1) return;
    oldPhase = StageEnum::Phase2;
    GUIManager* hud = GUIManager::Instance(GetEngine());
    if (hud) StartRoutine(hud->SlideBarsIn());
    SetFlag("Attack", false);
    SetFlag("Taunting", true);
    _canChangeDirection = false;
    GameManager::Instance(GetEngine()).FreezeCharacter();
    // Holds through the whole taunt, until ChargeUp lowers it.
    SetThreshold(100);
    if (GetTransform().LocalScale().x == 1)
        if (AISimpleWalk* walk = _walk.Get()) walk->ChangeDirection("boss");
    StartRoutine(TalkSmack(3));
    StartRoutine(ChargeUp(9));
}

Routine BossGuard::ChargeUp(float delay) {
    // Counted from the start of phase 2, the gems go at 9 s, "Charging" comes on at 10 s and phase
    // 3 begins at 11 s.
    co_await Wait(delay);
    SuckUpGems();
    co_await Wait(1);
    SetFlag("Charging", true);
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(1));
    co_await Wait(1);
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->FlipX = false;
    phase = StageEnum::Phase3;
    // Opens the guard to hits until ChargeAttack raises the threshold again, about 2 s later.
    SetThreshold(1);
}

// --- phase 3: charging from wall to wall --------------------------------------------------------

void BossGuard::Phase3() {
    AISimpleWalk* walk = _walk.Get();
    // 1. once: the trail, a harder touch, the players free, the first charge in 2 s
    if (oldPhase == StageEnum::Phase2) {
        oldPhase = StageEnum::Phase3;
        if (SpriteTrail* trail = _trail.Get()) trail->SetEmitting(true);
        if (auto* damage = GetComponent<GiveDamageToPlayer>()) damage->DamageToGive = 4;
        // Ends the freeze that Phase2 began; until this step the player cannot move.
        GameManager::Instance(GetEngine()).ThawCharacter();
        StartRoutine(ChargeAttack());
    }

    // 2. every third wall it hits leaves it dazed and open to hits for 3 s
    if (!Flag("Vulnerable") && CanCount && walk && walk->IsColliding) {
        ++wallCounter;
        CanCount = false;
        StartRoutine(EnableCanCount());
        if (wallCounter % 3 == 0) {
            if (ChargeErrorSfx)
                SoundManager::Instance(GetEngine()).PlaySound(ChargeErrorSfx, GetTransform().Position(), false, 1);
            walk->Disable();
            SetFlag("Vulnerable", true);
            SetThreshold(1);
            // The count starts afresh, so the next daze again takes three walls.
            wallCounter = 0;
            StartRoutine(Invulernable(3));
        }
    }
}

Routine BossGuard::EnableCanCount() {
    co_await Wait(0.5f);
    CanCount = true;
}

Routine BossGuard::ChargeAttack() {
    co_await Wait(2);
    if (ChargeAttackSfx)
        SoundManager::Instance(GetEngine()).PlaySound(ChargeAttackSfx, GetTransform().Position(), false, 1);
    if (AISimpleWalk* walk = _walk.Get()) {
        walk->Speed = ChargeSpeed;
        walk->SetOrgSpeed(ChargeSpeed);
        // Phase1 switched the walk off at its end, and this turns it back on for the charges.
        walk->SetEnabled(true);
    }
    SetThreshold(100);
    SetFlag("Attack", true);
}

// 3. the dazed spell ends
Routine BossGuard::Invulernable(float delay) {
    co_await Wait(delay);
    if (AISimpleWalk* walk = _walk.Get()) {
        walk->Speed = ChargeSpeed;
        walk->SetOrgSpeed(ChargeSpeed);
        // Walk() reverses the Disable() made when the daze began, as Attack does after a Halt.
        walk->Walk();
    }
    // Closes the window opened in Phase3. Clearing "Vulnerable" also lets walls count again.
    SetThreshold(100);
    SetFlag("Vulnerable", false);
    if (ChargeAttackSfx)
        SoundManager::Instance(GetEngine()).PlaySound(ChargeAttackSfx, GetTransform().Position(), false, 1);
}

// --- the end ------------------------------------------------------------------------------------

Routine BossGuard::Dead(float delay) {
    co_await Wait(delay);
    ShakeCamera();
    OpenWalls();
    // The guard has been the camera's target since Drop, so the target is handed back to the
    // player. Without a player it is left as it is.
    if (CameraController* camera = sceneCamera.Get())
        if (CharacterBehavior* one = PlayerOne(GetEngine())) camera->_target = &one->GetObject();
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
}

// --- helpers --------------------------------------------------------------------------------------

bool BossGuard::Flag(const char* name) const {
    Animator* animator = _animator.Get();
    return animator && animator->GetBool(name);
}

void BossGuard::SetFlag(const char* name, bool value) { BriskTools::UpdateAnimatorBool(_animator.Get(), name, value); }

void BossGuard::SetThreshold(int threshold) {
    if (Health* health = _health.Get()) health->MinDamageThreshold = threshold;
}

void BossGuard::ShakeCamera() {
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(GuardShake);
}

}  // namespace game
