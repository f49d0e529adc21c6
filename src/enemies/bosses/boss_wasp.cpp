/*
 * Runs the wasp as a state machine stepped by FixedUpdate(): the stage picks a handler, and the
 * handlers fly the wasp with Move(), whose zero result is the signal that a target is reached.
 * Timed changes are left to routines, which set _stage or clear _wasHurt when their wait ends. A
 * hurt is answered only while _wasHurt is false, so the hurt that caused one stage change is
 * ignored for a while after it. Sweeping, firing and climbing check the health first, and an empty
 * one leads to the dead stage.
 */
#include "enemies/bosses/boss_wasp.h"

#include <algorithm>
#include <cmath>

#include "enemies/control/ai_react.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/bosses/boss_king.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/chat/ai_say_things.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/anim/animator.h"
#include "player/camera_controller.h"

namespace game {

using namespace platform;

namespace {

constexpr float EntryRise = 8;      // a wasp comes in from this far above
constexpr float FiringDrop = 6;     // its firing height lies this far below the sweep's ends
constexpr float IntroSettle = 1.5f; // the opening wasp settles this far below where it was placed
constexpr float RestArrival = 0.125f;

}  // namespace

// --- set-up -----------------------------------------------------------------------------------

void BossWasp::Start() {
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    _react = GetComponent<AIReact>();
    _animator = GetComponent<Animator>();
    _health = GetComponent<Health>();
    _shoot = GetComponent<AIShootOnSight>();
    _sayThings = GetComponent<AISayThings>();
    SetShooter(false);
    if (Animator* animator = _animator.Get()) {
        // Both layers are cleared before the one for Number is raised; with Number 1 the last call
        // overrides the 0 just set, so the order matters.
        animator->SetLayerWeight(0, 0);
        animator->SetLayerWeight(1, 0);
        animator->SetLayerWeight(Number, 1);
    }
    // Taken before the lift below: the opening glide ends at top - 1.5, so from top + 8 the wasp
    // comes down 9.5 units.
    top = GetTransform().Position().y;
    const std::pair<Ref<Object>*, Vec3> markers[] = {{&Right, right}, {&Left, left}, {&Center, middle}};
    for (auto [marker, at] : markers) {
        Object* o = marker->Get();
        if (!o) continue;
        o->SetParent(nullptr);
        o->GetTransform().SetPosition(at);
        o->SetActive(false);
    }
    _stage = Stage::Wait;
    _phase = SweepPhase::NoSweep;
    if (Number == 1)
        if (Health* health = _health.Get()) {
            health->Remains.clear();
            health->popResult = Health::PopEnum::None;
        }
    if (StartBars) GetTransform().Translate({0, EntryRise, 0});
    // Its death step must run before the Health switches the object off.
    CheckDestroyDelay(static_cast<float>(GetTime().FixedDeltaTime()));
}

// --- moving -----------------------------------------------------------------------------------

Vec2 BossWasp::Move(Vec3 target) {
    // Each axis stops by itself once within Arrived of the target, so the result is zero only when
    // both have. The step is not cut to the distance left: at speed 4 and 0.02 s it is 0.08, well
    // inside the 0.5 wide band around the target, but one longer than the band could jump across
    // it.
    const float dt = GetTime().DeltaTime();
    const Vec3 p = GetTransform().Position();
    float dx = 0, dy = 0;
    // 1.
    if (std::fabs(p.x - target.x) >= Arrived) dx = (p.x > target.x ? -1.0f : 1.0f) * FlutterSpeed * dt;
    // 2. facing the way it sweeps
    if (_stage != Stage::Dead) {
        // Facing follows the sweep phase and not dx, so it holds while the wasp only climbs or
        // drops; in NoSweep the scale stays as it was.
        if (_phase == SweepPhase::SweepRightToLeft) GetTransform().SetLocalScale({1, 1, 0});
        else if (_phase == SweepPhase::SweepLeftToRight) GetTransform().SetLocalScale({-1, 1, 0});
    }
    // 3.
    if (std::fabs(p.y - target.y) >= Arrived) dy = (p.y > target.y ? -1.0f : 1.0f) * FlutterSpeed * 0.5f * dt;
    // 4.
    GetTransform().Translate({dx, dy, 0});
    return {dx, dy};
}

float BossWasp::SweepCurve(float x) const {
    const CameraController* camera = sceneCamera.Get();
    // The curve's lowest point lies at the camera's x, or at 0 without a camera. With the camera
    // at -5, x = -5 gives 20 and x = 5 gives 23.5.
    const float cx = camera ? camera->GetTransform().Position().x : 0;
    return 20 + 0.035f * (x - cx) * (x - cx);
}

// --- the step ---------------------------------------------------------------------------------

void BossWasp::FixedUpdate() {
    if (!GameManager::Instance(GetEngine()).Player) return;
    Animator* animator = _animator.Get();
    _hurt = animator && animator->GetBool("Hurt");
    switch (_stage) {
        case Stage::Wait:
            if (StartBars) {
                Opening();
            } else {
                // A wasp that does not open the fight is lifted on its first step with a player
                // present; the NoSweep phase then makes Sweep() bring it down to RestY.
                GetTransform().Translate({0, EntryRise, 0});
                _stage = Stage::ParabolaSweep;
                _phase = SweepPhase::NoSweep;
            }
            break;
        case Stage::ParabolaSweep:
        case Stage::SineSweep:
            Sweep();
            break;
        case Stage::Shoot:
        case Stage::Spray:
            Shoot();
            break;
        case Stage::BackToSweep:
            ResetSweep(0.9f);
            break;
        case Stage::WaitToSweep:
            // StartSineSweep() ends this stage after its delay. A death during the pause is
            // noticed by the first Sweep() that follows.
            break;
        case Stage::Dead:
            BringInKing();
            break;
    }
}

// The opening wasp: the fight starts the step the player is sensed.
void BossWasp::Opening() {
    AIReact* react = _react.Get();
    if (!_wasReacting && react && react->Reacting) {
        _wasReacting = true;
        if (CameraController* camera = sceneCamera.Get()) {
            camera->FreezeAt(CameraPoint, false);
            camera->LockX = true;
        }
        if (AISayThings* say = _sayThings.Get()) say->SaySomething(0, 5);
        SoundManager::Instance(GetEngine()).PlayBossMusic();
        CloseWalls();
        if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(5));
        // At flutter speed 4 the glide of 9.5 units runs at 2 units per second and takes under 5
        // s, so the wasp has settled before this wait ends.
        StartRoutine(StartFight(6));
    }
    if (!_wasReacting) return;
    const Vec3 p = GetTransform().Position();
    const Vec2 step = Move({p.x, top - IntroSettle, p.z});
    if (step.Length() < 1 && !_hasSucked) {
        SuckUpGems();
        _hasSucked = true;
    }
}

Routine BossWasp::StartFight(float delay) {
    co_await Wait(delay);
    _stage = Stage::ParabolaSweep;
    _phase = GetTransform().Position().x > -5 ? SweepPhase::SweepRightToLeft : SweepPhase::SweepLeftToRight;
}

void BossWasp::Sweep() {
    // 1.
    if (HealthGone()) {
        _stage = Stage::Dead;
        return;
    }
    // 2.
    d += FlutterSpeed * GetTime().DeltaTime();
    const Vec3 p = GetTransform().Position();
    // 3. first down (or up) to the sweep's height
    if (_phase == SweepPhase::NoSweep) {
        if (Move({p.x, RestY, p.z}) == Vec2{})
            _phase = p.x > -1 ? SweepPhase::SweepRightToLeft : SweepPhase::SweepLeftToRight;
        return;
    }
    // 4. along the curve toward the far end
    const bool toRight = _phase == SweepPhase::SweepLeftToRight;
    const float from = toRight ? left.x : right.x, to = toRight ? right.x : left.x;
    // d makes the target run ahead: at speed 4 it reaches 1 after 0.25 s, while the wasp needs
    // about 5 s for the 20 units. The clamp then holds the target at the far end while d grows on.
    const float x = mathf::Lerp(from, to, std::clamp(d, 0.0f, 1.0f));
    // The height comes from the curve at the wasp's own x, not the target's. Near the ends the
    // curve rises faster than the wasp climbs (with the camera at -5, 0.07 * 10 * 4 = 2.8 against
    // 2 units per second), so it may reach the end's x first and finish climbing there.
    if (Move({x, SweepCurve(p.x), p.z}) != Vec2{}) return;
    // 5. at the end: a hurt still showing is answered, else back the other way
    d = 0;
    stopY = GetTransform().Position().y;
    if (!_hurt || _wasHurt) {
        _phase = toRight ? SweepPhase::SweepRightToLeft : SweepPhase::SweepLeftToRight;
        return;
    }
    // Marks this hurt as answered; otherwise Shoot() could take the same flag for a new hit and
    // send the wasp straight back up.
    _wasHurt = true;
    _stage = _stage == Stage::ParabolaSweep ? Stage::Shoot : Stage::Spray;
}

void BossWasp::PhaseBySide() {
    _phase = GetTransform().Position().x < middle.x ? SweepPhase::SweepLeftToRight : SweepPhase::SweepRightToLeft;
}

void BossWasp::Shoot() {
    AIShootOnSight* shooter = _shoot.Get();
    // A dead wasp holds its fire, whether or not the hit came while it was still answering
    // the last one.
    if (HealthGone()) {
        if (shooter && shooter->Enabled()) shooter->StartRoutine(shooter->StopShooting());
        SetShooter(false);
        _stage = Stage::Dead;
        return;
    }
    // 1. hurt while firing: back up to sweep
    if (_hurt && !_wasHurt && inFiringPos) {
        _stage = Stage::BackToSweep;
        if (shooter) shooter->StartRoutine(shooter->StopShooting());
        SetShooter(false);
        _wasHurt = true;
        inFiringPos = false;
        return;
    }
    // 2. facing the middle
    PhaseBySide();
    // 3. firing; hits count again 0.9 s after it starts
    if (inFiringPos) {
        // An enabled shooter means firing has begun; without this return StartShooting() would be
        // started again on each step.
        if (ShooterOn()) return;
        SetShooter(true);
        StartRoutine(StartShooting());
        return;
    }
    // 4. down to the firing height
    const Vec3 p = GetTransform().Position();
    inFiringPos = Move({p.x, left.y - FiringDrop, p.z}) == Vec2{};
}

Routine BossWasp::StartShooting() {
    co_await Wait(0.9f);
    // From here on a hurt sends the wasp up; until now the one that brought it down was ignored.
    _wasHurt = false;
}

void BossWasp::ResetSweep(float delay) {
    if (HealthGone()) {
        _stage = Stage::Dead;
        return;
    }
    const Vec3 p = GetTransform().Position();
    if (Move({p.x, stopY, p.z}) != Vec2{}) return;
    if (_stage == Stage::WaitToSweep) return;
    // Changed before the routine starts, so FixedUpdate() stops calling this method and one
    // StartSineSweep() runs. PhaseBySide() then points the next sweep away from the near end.
    _stage = Stage::WaitToSweep;
    PhaseBySide();
    StartRoutine(StartSineSweep(delay));
}

Routine BossWasp::StartSineSweep(float delay) {
    if (HealthGone()) {
        co_await Wait(0.01f);
        _stage = Stage::Dead;
        co_return;
    }
    co_await Wait(delay);
    _stage = Stage::SineSweep;
    d = 0;
    _wasHurt = false;
}

// Dead: the king comes in where the wasp fell, and the wasp floats to its resting height.
void BossWasp::BringInKing() {
    SetShooter(false);
    if (!_wasDead) {
        // The dead stage comes here on each step; this latch keeps it to one king.
        _wasDead = true;
        if (!King.empty()) {
            if (Object* o = GetEngine().Instantiate(King, GetTransform().Position())) {
                if (auto* controller = o->GetComponent<EnemyController>()) controller->SetVerticalForce(16);
                if (auto* king = o->GetComponent<BossKing>()) king->Number = Number;
            } else {
                GetLog().Info("Warning: " + King + " not found!");
            }
        }
    }
    if (FightOver) return;
    const Vec3 p = GetTransform().Position();
    if (Move({p.x, RestY, p.z}).Length() <= RestArrival) FightOver = true;
}

// --- helpers --------------------------------------------------------------------------------------

bool BossWasp::HealthGone() const {
    const Health* health = _health.Get();
    // A wasp without a Health counts as alive and never enters the dead stage.
    return health && health->CurrentHealth <= 0;
}

bool BossWasp::ShooterOn() const {
    const AIShootOnSight* shooter = _shoot.Get();
    return shooter && shooter->Enabled();
}

void BossWasp::SetShooter(bool on) {
    if (AIShootOnSight* shooter = _shoot.Get()) shooter->SetEnabled(on);
}

}  // namespace game
