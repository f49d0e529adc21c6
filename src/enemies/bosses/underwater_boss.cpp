/*
 * Gives a swimming boss its shared steps, which the derived boss calls from its own code. SetUp()
 * has to succeed first; CheckOpening() then starts StopWaiting(), which hands over through
 * BeginTracking(), and ChaseUntilHurt() hunts with Swim(). CheckDeath() sets _wasDead, which also
 * makes the opening routine give up at its next check. The flags _wasStarted, _wasDead and
 * _wasHurt are latches that are set here but not cleared.
 */
#include "enemies/bosses/underwater_boss.h"

#include <algorithm>
#include <cmath>

#include "enemies/control/ai_react.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "level_objects/volumes/underwater.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

bool UnderwaterBoss::SetUp() {
    if (CheckDefeated()) return false;
    _animator = GetComponent<Animator>();
    _sprite = GetComponent<SpriteRenderer>();
    _health = GetComponent<Health>();
    _react = GetComponent<AIReact>();
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    // Only these three are required; sprite and camera may be missing, since their uses check for
    // it.
    if (!_animator || !_health || !_react) {
        GetLog().Error("Boss " + GetObject().Name() + ": needs an Animator, a Health and an AIReact");
        return false;
    }
    // Its death step must run before the Health switches the object off.
    CheckDestroyDelay(static_cast<float>(GetTime().FixedDeltaTime()));
    _ready = true;
    return true;
}

void UnderwaterBoss::Swim(float speed) {
    CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get();
    if (!one || !one->BehaviorState.Swimming) return;
    const float dt = GetTime().DeltaTime();
    const Vec3 p = GetTransform().Position(), target = one->GetTransform().Position();
    // 1.
    const float dx = p.x - target.x;
    // A negative speed turns both steps round: with the player to the right dx is negative, so at
    // speed -10 and dt 0.02 stepX is -0.2, away from the player. Each axis moves at full speed,
    // whatever the other does.
    float stepX = dt * speed;
    if (dx > 0) stepX = -stepX;
    // 2.
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->FlipX = stepX < 0 && std::fabs(dx) > 1;
    // 3.
    const float dy = p.y - target.y;
    float stepY = dt * speed;
    if (dy > 0) stepY = -stepY;
    // 4. the band of depth, and the water's sides: fleeing, the squid would swim on into the
    // rock around its pool and lay its brood there
    if (stepY > 0 && p.y > BandTop) stepY = 0;
    // Only a step further out is stopped, and only past the edge, so the boss can overshoot the
    // band by one step and still swim back.
    if (stepY < 0 && p.y < _bandFloor) stepY = 0;
    if (!_waterLooked) FindWater();
    stepX = KeepInWater(p.x, stepX);
    // 5.
    GetTransform().Translate({stepX, stepY, 0});
}

void UnderwaterBoss::FindWater() {
    // Set before the search, so that a boss outside any water searches the scene once and not on
    // each step.
    _waterLooked = true;
    const Vec2 at = GetTransform().Position().xy();
    for (Underwater* water : GetEngine().FindObjectsOfType<Underwater>()) {
        const BoxCollider2D* box = water->GetComponent<BoxCollider2D>();
        if (!box) continue;
        const Rect r = box->Bounds();
        // Only the boss's position is tested, and the first box that holds it wins.
        if (at.x < r.x || at.x > r.xMax() || at.y < r.y || at.y > r.yMax()) continue;
        _inWater = true;
        _waterLeft = r.x;
        _waterRight = r.xMax();
        return;
    }
}

// A boss already past a side may still swim back in.
float UnderwaterBoss::KeepInWater(float x, float stepX) const {
    const BoxCollider2D* box = GetComponent<BoxCollider2D>();
    if (!_inWater || !box) return stepX;
    const float half = box->Bounds().width / 2;
    // With the side at 0, half 2 and x 2.1, a step of -0.3 is cut to -0.1. At x = 1, already past
    // the limit, the inner min gives 0: no step further out, but no push back in either.
    if (stepX < 0) return std::max(stepX, std::min(0.0f, _waterLeft + half - x));
    if (stepX > 0) return std::min(stepX, std::max(0.0f, _waterRight - half - x));
    return stepX;
}

void UnderwaterBoss::CheckOpening() {
    AIReact* react = _react.Get();
    if (_wasStarted || !react || !react->Reacting) return;
    _wasStarted = true;
    StartRoutine(StopWaiting(0.1f));
}

Routine UnderwaterBoss::StopWaiting(float duration) {
    Engine& engine = GetEngine();
    co_await Wait(duration);
    if (_wasDead) co_return;
    // 1. the camera holds on the arena
    if (_musicAtLock) SoundManager::Instance(engine).PlayBossMusic();
    if (CameraController* camera = sceneCamera.Get()) {
        camera->LockX = true;
        camera->FreezeAt(LockPoint, false);
    }
    co_await Wait(0.5f);
    if (_wasDead) co_return;
    // 2. then follows the player again with its x on the arena's middle; the arena closes
    if (CameraController* camera = sceneCamera.Get()) {
        Vec3 at = camera->GetTransform().Position();
        at.x = LockPoint.x;
        camera->GetTransform().SetPosition(at);
        camera->StartRoutine(camera->SpeedUp(0.1f));
    }
    if (!_musicAtLock) SoundManager::Instance(engine).PlayBossMusic();
    CloseWalls();
    SuckUpGems();
    if (GUIManager* hud = GUIManager::Instance(engine)) hud->StartRoutine(hud->SlideBarsOut(3));
    // Runs beside this routine and ends 0.6 + 3.5 = 4.1 s after the sensing, half a second before
    // the chase begins at 4.6 s. The death check below does not skip it.
    StartRoutine(ThawPlayer(3.5f));
    // The glide to the lock point still carries the camera on; when it follows again its x
    // must be the arena's middle, or the lock would hold it off centre.
    co_await Wait(0.1f);
    if (CameraController* camera = sceneCamera.Get()) {
        Vec3 at = camera->GetTransform().Position();
        at.x = LockPoint.x;
        camera->GetTransform().SetPosition(at);
    }
    // 3.
    co_await Wait(3.9f);
    if (_wasDead) co_return;
    BeginTracking();
    _wasWaiting = true;
}

Routine UnderwaterBoss::ThawPlayer(float duration) {
    co_await Wait(duration);
    GameManager::Instance(GetEngine()).ThawCharacter();
}

bool UnderwaterBoss::ChaseUntilHurt() {
    SetThreshold(1);
    if (Flag("Hurt") && !_wasHurt) {
        // Until the derived boss clears this, later hurts are passed over and the boss keeps
        // swimming.
        _wasHurt = true;
        return true;
    }
    Swim(TrackSpeed);
    return false;
}

bool UnderwaterBoss::CheckDeath() {
    if (_wasDead) return true;
    if (!Flag("Dying")) return false;
    // Set on the first sight of "Dying", so music and walls change once.
    _wasDead = true;
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
    OpenWalls();
    return true;
}

bool UnderwaterBoss::Flag(const char* name) const {
    const Animator* animator = _animator.Get();
    return animator && animator->GetBool(name);
}

void UnderwaterBoss::SetFlag(const char* name, bool value) { BriskTools::UpdateAnimatorBool(_animator.Get(), name, value); }

void UnderwaterBoss::SetThreshold(int threshold) {
    if (Health* health = _health.Get()) health->MinDamageThreshold = threshold;
}

Object* UnderwaterBoss::SpawnHere(const std::string& path, Vec3 offset) {
    // The new object shares the boss's parent, so it does not move along with the boss. It takes
    // the boss's z angle, but the offset is not turned by it. Callers must expect null.
    Object* o = GetEngine().Instantiate(path, GetTransform().Position() + offset, GetTransform().EulerZ(),
                                        GetObject().Parent());
    if (!o) GetLog().Info("Warning: " + path + " not found!");
    return o;
}

}  // namespace game
