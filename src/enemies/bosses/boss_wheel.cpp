/*
 * Plays the wheel's fight from Update(), which checks in a fixed order: dead, not yet landed and
 * dying each end the frame, while a hurt and the rolling can share one. The waits lie in routines
 * that hand control back through flags: DropIn() and Drop() lead to canFall, Bootup() to
 * attacking, and CanTakeDamage() clears wasHurt. The flag dead covers the burst of the wheel
 * alone, wasDead the death as a whole.
 */
#include "enemies/bosses/boss_wheel.h"

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "game/chat/ai_say_things.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/anim/animator.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

// --- set-up and the frame -------------------------------------------------------------------

void BossWheel::Start() {
    // Returning here leaves _react empty, so Fall() stops at its first check and a wheel beaten
    // before never starts its drop.
    if (CheckDefeated()) return;
    if (Object* wheel = WheelObject.Get()) {
        _wheel = wheel->GetComponent<SpriteRenderer>();
        _flicker = wheel->GetComponent<Flickers>();
    } else {
        GetLog().Info("BossWheel " + GetObject().Name() + ": no wheel object");
    }
    _animator = GetComponent<Animator>();
    _aiWalk = GetComponent<AISimpleWalk>();
    _health = GetComponent<Health>();
    _react = GetComponent<AIReact>();
    _controller = GetComponent<EnemyController>();
    sayThings = GetComponent<AISayThings>();
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    // Needs the references fetched above. Walker and controller stay off until Bootup() ends; the
    // fall is done by this class's own translation.
    SetParts(false);
    if (AISimpleWalk* walk = _aiWalk.Get()) {
        oldDir = walk->Direction().x;
        // The base from which Attack() sets the walker's speed each frame. Doubling the walker's
        // current value instead would pile up: 3, 6, 12.
        OrgSpeed = walk->Speed;
    }
    // Hanging, falling and talking it cannot be hurt: its frame would never see it die
    // before it lands, and its start-up would set a dead wheel rolling.
    if (Health* health = _health.Get()) health->MinDamageThreshold = 100;
    CheckDestroyDelay(DeathDelay);
}

void BossWheel::Update() {
    // 1. the death is under way
    if (wasDead) return;
    // 2. hanging or falling
    if (!landed) {
        Fall();
        return;
    }
    // 3. dying: the wheel bursts and goes, the arena opens a second later. The health runs
    // out in the same hit that shows "Dying", so the burst comes here or never.
    if (Flag("Dying")) {
        BurstWheel();
        wasDead = true;
        StartRoutine(Dead(DeathDelay));
        return;
    }
    // 4. a hurt: the next point costs far more for a moment
    if (Flag("Hurt") && !wasHurt) {
        // Latched so that one lock runs at a time. If "Hurt" still shows when CanTakeDamage()
        // clears this after 0.5 s, the next frame locks it again.
        wasHurt = true;
        if (Health* health = _health.Get()) health->MinHurtDamage = LockedHurtDamage;
        StartRoutine(CanTakeDamage());
    }
    // 5. rolling
    if (attacking) Attack();
}

Routine BossWheel::CanTakeDamage() {
    co_await Wait(HurtLock);
    wasHurt = false;
    if (Health* health = _health.Get()) health->MinHurtDamage = OpenHurtDamage;
}

// --- the drop -------------------------------------------------------------------------------

void BossWheel::Fall() {
    if (!started) {
        AIReact* react = _react.Get();
        if (!react || !react->Reacting) return;
        started = true;
        CloseWalls();
        GameManager::Instance(GetEngine()).FreezeCharacter();
        SoundManager::Instance(GetEngine()).PlayBossMusic();
        StartRoutine(DropIn(1.5f));
        return;
    }
    if (landed || !canFall) return;
    Transform& t = GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.Translate({0, -FallSpeed * GetTime().DeltaTime(), 0});
    if (t.Position().y <= LandY) Land();
}

void BossWheel::Land() {
    landed = true;
    Transform& t = GetTransform();
    if (CameraController* camera = sceneCamera.Get()) camera->FreezeAt(t.Position() + Vec3{-1, 0, 0}, false);
    StartRoutine(Bootup());
    const Vec3 p = t.Position();
    // The last step of the fall may pass the floor, by up to 0.15 at 9 units per second and 60
    // frames a second, so the height is set back to LandY. The camera point above was taken before
    // this and keeps the overshoot.
    t.SetPosition({p.x, LandY, p.z});
    Play(LandSfx);
    ShakeCamera(LandShake);
}

Routine BossWheel::DropIn(float duration) {
    co_await Wait(duration);
    if (EnemyController* controller = _controller.Get()) {
        // Gravity is taken away for the 1.25 s before the fall and put back by Drop(), so the old
        // value must be saved before it is zeroed.
        oldGravity = controller->Parameters().Gravity;
        controller->Parameters().Gravity = 0;
    }
    StartRoutine(Drop(1.25f));
}

Routine BossWheel::Drop(float duration) {
    co_await Wait(duration);
    if (EnemyController* controller = _controller.Get()) controller->Parameters().Gravity = oldGravity;
    canFall = true;
}

Routine BossWheel::Bootup() {
    co_await Wait(0.5f);
    if (AISayThings* say = sayThings.Get()) say->SaySomething(0, 2);
    co_await Wait(2.5f);
    if (AISayThings* say = sayThings.Get()) say->SaySomething(1, 2);
    co_await Wait(2.5f);
    // The players are released whatever happened; a wheel already dying stays where it fell.
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(1));
    if (wasDead) co_return;
    // These changes belong together: Attack() starts to run, the threshold drops from 100 to 0 so
    // that the wheel can be hurt, and walker and controller are switched on to move it.
    attacking = true;
    if (Health* health = _health.Get()) health->MinDamageThreshold = 0;
    if (AISimpleWalk* walk = _aiWalk.Get()) walk->Walk();
    SetParts(true);
}

// --- rolling --------------------------------------------------------------------------------

void BossWheel::Attack() {
    AISimpleWalk* walk = _aiWalk.Get();
    if (!walk) return;
    const float direction = walk->Direction().x;
    // 1. charging at a player ahead
    float a = 1;
    if (AIReact* react = _react.Get(); react && react->Reacting)
        if (Object* target = react->Target.Get()) {
            const float tx = target->GetTransform().Position().x, x = GetTransform().Position().x;
            // Ahead means on the side it is rolling to: at x = 0 with direction -1, a player at -4
            // doubles the speed and one at 4 does not.
            if ((direction > 0 && tx > x) || (direction < 0 && tx < x)) a = 2;
        }
    // 2-3.
    walk->Speed = a * OrgSpeed;
    if (SpriteRenderer* wheel = _wheel.Get())
        wheel->GetTransform().Rotate(-direction * a * static_cast<float>(WheelSpeed) * GetTime().DeltaTime());
    // 4. it turned at a wall
    if (oldDir != direction) {
        BriskTools::UpdateAnimatorFloat(_animator.Get(), "Direction", oldDir);
        // Remembered so that the shake and the two sounds come once per turn and not on each
        // frame.
        oldDir = direction;
        ShakeCamera(TurnShake);
        Play(SlamSound);
        Play(RevSound);
    }
    // 5. the wheel flashes with the body
    Health* health = _health.Get();
    if (!health) return;
    // Started only when the wheel is not flickering yet, or each frame of the body's flicker would
    // start it afresh.
    if (Flickers* flicker = _flicker.Get(); flicker && health->Flickering && !flicker->Flickering) flicker->Flicker();
    // 6.
    if (health->CurrentHealth == 0) BurstWheel();
}

void BossWheel::BurstWheel() {
    // Both the dying step and Attack() at zero health lead here; this keeps it to one burst.
    if (dead) return;
    dead = true;
    Object* wheel = WheelObject.Get();
    if (!wheel) return;
    // The burst's pixels belong to the wheel object: it stays until they have flown.
    auto* burst = wheel->GetComponent<PixelBurst>();
    // False when there is no PixelBurst or it does not explode. The next line then does not read
    // burst, which may be null, and the wheel goes without delay.
    const bool bursting = burst && burst->Explode();
    GetEngine().Destroy(*wheel, bursting ? burst->Lifetime : 0);
}

// --- the end --------------------------------------------------------------------------------

Routine BossWheel::Dead(float duration) {
    co_await Wait(duration);
    ShakeCamera(DeadShake);
    OpenWalls();
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
}

// --- helpers --------------------------------------------------------------------------------

bool BossWheel::Flag(const char* name) const {
    const Animator* animator = _animator.Get();
    // Without an Animator each flag reads false, so Update() sees neither a hurt nor a death.
    return animator && animator->GetBool(name);
}

void BossWheel::SetParts(bool on) {
    if (AISimpleWalk* walk = _aiWalk.Get()) walk->SetEnabled(on);
    if (EnemyController* controller = _controller.Get()) controller->SetEnabled(on);
}

void BossWheel::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

void BossWheel::ShakeCamera(Vec3 shake) {
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(shake);
}

}  // namespace game
