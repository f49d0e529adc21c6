/*
 * Runs the beetle fight as a per-frame check of animator flags that starts timed routines.
 * Reacting opens the fight, Hurt lines up a row of pillar moves chosen by BossStage, and Dying
 * cancels that row and hands over to Dead. The routines wait first and act later, so they share
 * state with Update: _wasHurt blocks a new answer until a pillar rises, and _wasDead keeps late
 * routines from firing or turning the beetle. Start must have found the parts, and FindPillars the
 * pillars, before the fight can play out in full.
 */
#include "enemies/bosses/boss_beetle.h"

#include <algorithm>

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/bosses/boss_pillar.h"
#include "enemies/control/enemy_controller.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

constexpr Vec3 CameraRaise{0, 4, 0};
constexpr Vec3 DeathShake{0.5f, 0.75f, 1};
constexpr float SplashAhead = 2.5f, SplashDown = -0.5f;
constexpr float TurnTime = 0.417f;

}  // namespace

// --- set-up -------------------------------------------------------------------------------------

void BossBeetle::Start() {
    // 1. an already beaten beetle stays away, its pillars where the scene put them
    if (CheckDefeated()) return;

    // 2. its parts; it holds its fire until the fight's first attack
    _animator = GetComponent<Animator>();
    _shoot = GetComponent<AIShootOnSight>();
    _controller = GetComponent<EnemyController>();
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    SetShooter(false);
    // The arena opens 1 s into dying and the pillars rise 2 s after that, so Health has to keep
    // the object for at least 3 s.
    CheckDestroyDelay(DeathDelay + DeathRiseDelay);
    StartRoutine(FindPillars(0.125f));
}

Routine BossBeetle::FindPillars(float duration) {
    co_await Wait(duration);
    if (EnemyController* controller = _controller.Get()) controller->Parameters().Gravity = Gravity;
    std::vector<BossPillar*> found;
    for (Collider2D* hit : PhysicsWorld::Of(GetEngine())
                               .OverlapCircleAll(GetTransform().LocalPosition().xy(), FindRadius,
                                                 Layers::Bit(Layers::Platforms)))
        if (auto* pillar = hit->GetObject().GetComponent<BossPillar>()) found.push_back(pillar);
    // Left to right, so if several pillars fall through to the last branch below, the rightmost
    // one ends up as pillar3.
    std::stable_sort(found.begin(), found.end(), [](BossPillar* a, BossPillar* b) {
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    for (BossPillar* pillar : found) {
        const float x = pillar->GetTransform().Position().x;
        // An exact comparison: a pillar at -12.9 would not count as pillar1 but as pillar3. Both
        // expected positions are whole numbers, which a float holds exactly.
        if (x == Pillar1X) pillar1 = pillar;
        else if (x == Pillar2X) pillar2 = pillar;
        else pillar3 = pillar;
    }
    if (!pillar1 || !pillar2 || !pillar3)
        GetLog().Info("BossBeetle " + GetObject().Name() + ": its arena lacks a pillar at -13, at -5 or a third one");
    // The third pillar waits down until the fight.
    StartRoutine(DropDown(0.1f, pillar3, 10));
}

// --- each frame -----------------------------------------------------------------------------------

void BossBeetle::Update() {
    // 1. the fight begins when a player is sensed; until then it does nothing
    if (!_started) {
        // Without an animator every flag reads false, so the fight never begins.
        if (!Flag("Reacting")) return;
        _started = true;
        CloseWalls();
        SoundManager::Instance(GetEngine()).PlayBossMusic();
        if (CameraController* camera = sceneCamera.Get())
            if (BossPillar* middle = pillar2.Get()) camera->FreezeAt(middle->GetTransform().Position() + CameraRaise, false);
        // Counted from the sensing: at 0.5 s the third pillar rises and the gems are taken, at 1 s
        // the players frozen by CloseWalls are thawed, and at 4.5 s the opening attack switches
        // the shooter on.
        StartRoutine(RiseUp(0.5f, pillar3, speed));
        if (GUIManager* hud = GUIManager::Instance(GetEngine())) StartRoutine(hud->SlideBarsOut(3));
        StartRoutine(Attack(4.5f));
        return;
    }
    // Dying: the death routine has it; it neither fires, nor answers, nor turns.
    if (_wasDead) return;

    // 2. the muzzle splash as a shot leaves
    SplashAtMouth();

    // 3. a hurt is answered by its row of pillar moves
    if (Flag("Hurt") && !Flag("Dying") && !_wasHurt) {
        // A hit that also sets Dying skips this and goes straight to the death branch, so no
        // pillar moves are lined up for a dead beetle.
        AnswerHurt();
        return;
    }

    // 4. dying: everything it had lined up is called off
    if (Flag("Dying")) {
        // Makes this branch run once, as the check further up returns from the next frame on.
        _wasDead = true;
        for (RoutineHandle& h : _row) StopRoutine(h);
        _row.clear();
        SetShooter(false);
        // A Flip still waiting will see _wasDead and leave before clearing the flag itself, so it
        // is cleared here.
        SetFlag("Turning", false);
        StartRoutine(Dead(DeathDelay));
        return;
    }

    // 5. it turns to face player one
    TurnToPlayerOne();
}

void BossBeetle::SplashAtMouth() {
    AIShootOnSight* shoot = _shoot.Get();
    const bool shooting = shoot && shoot->isShooting();
    // Only the change from not shooting to shooting makes a splash, so one long burst shows one.
    if (shooting && !_wasShooting && !MouthSplash.empty()) {
        const Transform& t = GetTransform();
        const float facing = t.LocalScale().x;
        // The x scale is 1 or -1 and mirrors both offset and angle: at x 10 facing left, the
        // splash appears at 7.5, turned by 90 instead of -90.
        const Vec3 at = t.Position() + Vec3{SplashAhead * facing, SplashDown, 0};
        if (Object* splash = GetEngine().Instantiate(MouthSplash, at, -90 * facing, GetObject().Parent()))
            GetEngine().Destroy(*splash, SplashLife);
        else
            GetLog().Info("Warning: " + MouthSplash + " not found!");
    }
    _wasShooting = shooting;
}

void BossBeetle::AnswerHurt() {
    _wasHurt = true;
    SetShooter(false);
    _row.clear();
    const float s = speed;
    // The delays all count from the hurt, not from each other. In the first answer pillars 1 and 3
    // sink at 0.1 s, the beetle moves over to pillar 1 at 4 s, both rise at 6 s and it fires again
    // at 9 s. The move has to fall between sinking and rising, so that the beetle is over its new
    // pillar when that comes up.
    switch (BossStage) {
        case 0:
            Row(DropDown(0.1f, pillar1, s / 2));
            Row(DropDown(0.1f, pillar3, s / 2));
            Row(SwitchToPillar(4, pillar1));
            Row(RiseUp(6, pillar1, s));
            Row(RiseUp(6, pillar3, s));
            Row(Attack(9));
            break;
        case 1:
            Row(DropDown(0.1f, pillar1, s / 2));
            Row(DropDown(0.1f, pillar2, s / 2));
            Row(SwitchToPillar(4, pillar2));
            Row(RiseUp(6, pillar1, s));
            Row(RiseUp(6, pillar2, s));
            Row(Attack(9));
            break;
        // No change of pillar this time: pillar 3 sinks and is back at 5 s, while pillar 1 goes
        // down at 4 s and stays down.
        case 2:
            Row(DropDown(0.1f, pillar3, s / 2));
            Row(DropDown(4, pillar1, s / 2));
            Row(RiseUp(5, pillar3, s));
            Row(Attack(6.5f));
            break;
        default: break;  // it fires again only after a turn
    }
    // Raised before any of the waiting rises resume, so those of the first answer already see
    // stage 1 and take no gems.
    ++BossStage;
}

void BossBeetle::Row(Routine routine) { _row.push_back(StartRoutine(std::move(routine))); }

void BossBeetle::TurnToPlayerOne() {
    CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get();
    // The Turning flag doubles as a lock: while a Flip is waiting, no second one starts.
    if (!one || Flag("Turning")) return;
    const float facing = GetTransform().LocalScale().x;
    const float x = GetTransform().Position().x, playerX = one->GetTransform().Position().x;
    // A positive x scale faces right. With both at the same x neither side matches, so it keeps
    // its facing.
    if ((playerX > x && facing < 0) || (playerX < x && facing > 0)) {
        SetFlag("Turning", true);
        StartRoutine(Flip(TurnTime));
    }
}

// --- the routines ----------------------------------------------------------------------------------

Routine BossBeetle::RiseUp(float duration, Ref<BossPillar> pillar, float s) {
    co_await Wait(duration);
    if (BossPillar* p = pillar.Get()) p->Rise(s);
    // From here a new hurt can be answered. The Hurt flag must have dropped by now, or the next
    // Update would take it for another hurt and use up a stage.
    _wasHurt = false;
    // Only the opening rise takes the gems: the rises of its death never do.
    if (BossStage == 0 && !_wasDead) SuckUpGems();
    co_await Wait(duration);
    GameManager::Instance(GetEngine()).ThawCharacter();
}

Routine BossBeetle::DropDown(float duration, Ref<BossPillar> pillar, float s) {
    co_await Wait(duration);
    if (BossPillar* p = pillar.Get()) p->Sink(s);
}

Routine BossBeetle::SwitchToPillar(float duration, Ref<BossPillar> pillar) {
    co_await Wait(duration);
    BossPillar* to = pillar.Get();
    // The pillar may be gone, or the beetle dead, by the time the wait is over.
    if (!to || _wasDead) co_return;
    const BossPillar* middle = pillar2.Get();
    const float x = to->GetTransform().Position().x;
    // The middle pillar counts as left: pillars at -13 and -5 turn the beetle right, and one
    // further right turns it left.
    const bool leftSide = middle && x <= middle->GetTransform().Position().x;
    GetTransform().SetLocalScale({leftSide ? 1.0f : -1.0f, 1, 1});
    const Vec3 p = GetTransform().Position();
    // Only x changes; height is left to the controller's gravity and the pillar.
    GetTransform().SetPosition({x, p.y, p.z});
}

Routine BossBeetle::Attack(float duration) {
    co_await Wait(duration);
    // The opening attack is not kept in _row, so a death cannot cancel it there; this check stops
    // it from firing.
    if (!_wasDead) SetShooter(true);
}

Routine BossBeetle::Flip(float duration) {
    co_await Wait(duration);
    if (_wasDead) co_return;
    SetFlag("Turning", false);
    SetShooter(true);
    // Mirrors whatever facing it finds now. If player one has crossed back during the wait, the
    // next Update starts another turn.
    GetTransform().SetLocalScale({-GetTransform().LocalScale().x, 1, 1});
}

Routine BossBeetle::Dead(float duration) {
    co_await Wait(duration);
    ShakeCamera(DeathShake);
    OpenWalls();
    // These rises run with _wasDead set. Without that check in RiseUp, a beetle killed at stage 0
    // would take back the gems OpenWalls has just returned.
    for (Ref<BossPillar>* pillar : {&pillar1, &pillar2, &pillar3}) StartRoutine(RiseUp(DeathRiseDelay, *pillar, speed));
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
}

// --- helpers ------------------------------------------------------------------------------------------

void BossBeetle::SetShooter(bool on) {
    // A beetle without a shooter part still plays the rest of the fight.
    if (AIShootOnSight* shoot = _shoot.Get()) shoot->SetEnabled(on);
}

bool BossBeetle::Flag(const char* name) const {
    Animator* animator = _animator.Get();
    return animator && animator->GetBool(name);
}

void BossBeetle::SetFlag(const char* name, bool value) { BriskTools::UpdateAnimatorBool(_animator.Get(), name, value); }

void BossBeetle::ShakeCamera(Vec3 shake) {
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(shake);
}

}  // namespace game
