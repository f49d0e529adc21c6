/*
 * Flies the boss by a single velocity, speed, which FixedUpdate applies and which Update and the
 * routines rewrite. The first reaction starts Drop, whose timed speeds bring the drone down and
 * send it on patrol; a hurt then sets off StartAttack, StopAtack and StopDrop in turn, a ram that
 * sinks and climbs back. Facing and heading belong together: at a local x scale of 1 it flies
 * left, so a wall flips both. Die cancels the pending routines and halts it, and Dead opens the
 * arena after the delay.
 */
#include "enemies/bosses/boss_drone.h"

#include "enemies/control/ai_react.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "level_objects/machines/turret.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/camera_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

constexpr Vec3 DroneShake{0.5f, 0.75f, 1};

}  // namespace

// --- set-up -------------------------------------------------------------------------------------

void BossDrone::Start() {
    // A drone that leaves here has no animator reference, so Flag stays false and Update never
    // starts the fight.
    if (CheckDefeated()) return;
    _animator = GetComponent<Animator>();
    _health = GetComponent<Health>();
    _react = GetComponent<AIReact>();
    _turret = GetComponent<Turret>();
    _trail = GetComponent<SpriteTrail>();
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    SetTrail(false);
    GetTransform().SetLocalScale({1, 1, 1});
    CheckDestroyDelay(DeathDelay);
}

// --- the step: flying, and open to hits only while level ------------------------------------------

void BossDrone::FixedUpdate() {
    GetTransform().Translate({speed * GetTime().DeltaTime(), 0});
    // The exact comparison with 0 works because the routines assign fixed values to speed.y and do
    // not add to it. While the drone sinks or climbs the threshold is 100.
    if (Health* health = _health.Get()) health->MinDamageThreshold = speed.y == 0 ? 0 : 100;
}

// --- the frame ----------------------------------------------------------------------------------

void BossDrone::Update() {
    // 1. the first reaction starts the drop; before it, nothing
    if (!_started) {
        if (!Flag("Reacting")) return;
        _started = true;
        if (AIReact* react = _react.Get()) {
            react->radius = SensorRadius;
            react->ReactSfx = {};
        }
        DropIn();
        return;
    }

    // 2. a hurt is answered with a ramming run
    if (Flag("Hurt") && !Flag("Dying") && !_wasHurt) {
        // Covers the 0.833 s until StartAttack lowers both this and the animator's Hurt flag, so
        // one hurt gives one ram.
        _wasHurt = true;
        _attack = StartRoutine(StartAttack(0.833f));
    }

    // 3. a wall ahead turns it
    if (CheckForWalls()) {
        // Mirroring the scale also reverses the ray in CheckForWalls, so the same wall is not
        // found ahead again on the next frame.
        const Vec3 scale = GetTransform().LocalScale();
        GetTransform().SetLocalScale({-scale.x, 1, 1});
        speed.x = -speed.x;
    }

    // 4. the death
    if (Flag("Dying") && !_wasDead) Die();
}

void BossDrone::DropIn() {
    CloseWalls();
    SoundManager::Instance(GetEngine()).PlayBossMusic();
    _drop = StartRoutine(Drop(1.25f));
}

// Drop sets _canFlip only when the patrol begins, so walls passed on the way down do not turn the
// drone. The ray points along -scale.x, which is the way it flies.
bool BossDrone::CheckForWalls() {
    if (!_canFlip) return false;
    const Vec2 ahead{-GetTransform().LocalScale().x, 0};
    return BriskTools::BriskRayCast(GetEngine(), GetTransform().Position().xy(), ahead,
                                    _ramming ? RamWallReach : WallReach, maskLayer, true, Color::Green())
        .collider;
}

// Stops in place with its gun off; whatever it had started stops with it.
void BossDrone::Die() {
    _wasDead = true;
    // These routines would set speed again, and StopAtack would also rearm the turret, so they are
    // cancelled before the halt below.
    for (RoutineHandle* pending : {&_drop, &_attack, &_stopAttack, &_stopDrop}) StopRoutine(*pending);
    _ramming = false;
    SetTrail(false);
    SetFlag("Attack", false);
    if (AIReact* react = _react.Get()) react->SetEnabled(false);
    if (Turret* turret = _turret.Get()) {
        turret->armed = false;
        turret->SetEnabled(false);
        if (SpriteRenderer* barrel = turret->Emitter()) barrel->SetEnabled(false);
    }
    speed = {0, 0};
    StartRoutine(Dead(DeathDelay));
}

// --- routines -------------------------------------------------------------------------------------

// Still for a moment, down fast behind the camera, slower once the camera stops, a small bounce
// up, a hover while the gems are taken, then off on patrol.
Routine BossDrone::Drop(float duration) {
    co_await Wait(duration);
    if (Dying()) co_return;
    if (CameraController* camera = sceneCamera.Get()) camera->_target = &GetObject();
    // The drop covers 10 x 1.25 = 12.5 units, then 4 x 0.225 = 0.9 more, and the bounce gives back
    // 2 x 0.25 = 0.5, so the drone hovers about 12.9 units below its start.
    speed.y = -10;
    co_await Wait(1.25f);
    if (Dying()) co_return;
    speed.y = -4;
    if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(CameraPoint, false);
    co_await Wait(0.225f);
    if (Dying()) co_return;
    speed.y = 2;
    co_await Wait(0.25f);
    if (Dying()) co_return;
    speed.y = 0;
    SuckUpGems();
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(0.75f));
    co_await Wait(1.25f);
    // A drone beaten while it hovered leaves the players free all the same.
    if (!Dying()) {
        // No scale factor is needed: Start set the x scale to 1 and no wall could flip it since,
        // so the drone faces left.
        speed.x = -PatrolSpeed;
        _canFlip = true;
    }
    GameManager::Instance(GetEngine()).ThawCharacter();
}

Routine BossDrone::StartAttack(float duration) {
    co_await Wait(duration);
    if (Dying()) co_return;
    _ramming = true;
    _wasHurt = false;
    SetTrail(true);
    speed.x = -RamSpeed * GetTransform().LocalScale().x;
    SetArmed(false);
    SetFlag("Attack", true);
    SetFlag("Hurt", false);
    // Sinks 2 units per second for the 3 s of the ram, 6 in all. StopAtack then climbs at the same
    // rate for 3 s, which brings the drone back to its patrol height.
    speed.y = -2;
    _stopAttack = StartRoutine(StopAtack(3));
}

Routine BossDrone::StopAtack(float duration) {
    co_await Wait(duration);
    if (Dying()) co_return;
    _ramming = false;
    // The heading comes from the current scale, because a wall may have turned the drone during
    // the ram.
    speed.x = -PatrolSpeed * GetTransform().LocalScale().x;
    SetTrail(false);
    SetArmed(true);
    SetFlag("Attack", false);
    speed.y = 2;
    _stopDrop = StartRoutine(StopDrop(3));
}

Routine BossDrone::StopDrop(float duration) {
    co_await Wait(duration);
    if (Dying()) co_return;
    // With the drone level again, FixedUpdate puts the threshold back to 0.
    speed.y = 0;
}

Routine BossDrone::Dead(float duration) {
    co_await Wait(duration);
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(DroneShake);
    OpenWalls();
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
}

// --- helpers --------------------------------------------------------------------------------------

bool BossDrone::Flag(const char* name) const {
    const Animator* animator = _animator.Get();
    return animator && animator->GetBool(name);
}

void BossDrone::SetFlag(const char* name, bool value) { BriskTools::UpdateAnimatorBool(_animator.Get(), name, value); }

void BossDrone::SetTrail(bool on) {
    if (SpriteTrail* trail = _trail.Get()) trail->SetEmitting(on);
}

// Switches only the armed flag, which StopAtack can raise again; Die goes further and disables the
// turret itself.
void BossDrone::SetArmed(bool armed) {
    if (Turret* turret = _turret.Get()) turret->armed = armed;
}

}  // namespace game
