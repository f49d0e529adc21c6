/*
 * Runs the spinner's fight by watching animator flags and starting timed routines. Update compares
 * each flag with its value from the frame before, so a hurt, a landing or a death is handled once,
 * when it begins. The opening is a chain from Powerup through ComeOnline to Activate, and Activate
 * is used again for the recovery after each hurt. The damage threshold goes to 100 to make the
 * spinner immune and to 0 when it spins.
 */
#include "enemies/bosses/boss_spinner.h"

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

// Looked up anew on each call; null when no object has the tag or it lacks the component.
CameraController* SceneCamera(Engine& engine) {
    Object* camera = engine.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

}  // namespace

// --- set-up and the frame -------------------------------------------------------------------

void BossSpinner::Start() {
    // Returning here leaves the component references empty. Flag then answers false throughout, so
    // Update never starts the fight.
    if (CheckDefeated()) return;
    _animator = GetComponent<Animator>();
    _sprite = GetComponent<SpriteRenderer>();
    _walk = GetComponent<AISimpleWalk>();
    _health = GetComponent<Health>();
    _controller = GetComponent<EnemyController>();
    SetThreshold(100);
    if (AISimpleWalk* walk = _walk.Get()) walk->Disable();
    // Three steps of one second cover the three sounds of PlayHurt, which come 1, 2 and 3 seconds
    // after dying begins.
    CheckDestroyDelay(3 * DyingStep);
}

void BossSpinner::Update() {
    // 1. the fight starts the first time the player is sensed
    if (!awake && Flag("Reacting")) {
        awake = true;
        if (CameraController* camera = SceneCamera(GetEngine())) camera->FreezeAt(GetTransform().Position(), false);
        SoundManager::Instance(GetEngine()).PlayBossMusic();
        CloseWalls();
        StartRoutine(Powerup(PowerupDelay));
        if (GUIManager* hud = GUIManager::Instance(GetEngine())) StartRoutine(hud->SlideBarsOut(BarsOutDelay));
    }

    // 2. each hurt (a dying spinner has no more stages)
    const bool hurt = Flag("Hurt");
    // Comes before the dying check on purpose: if a hurt and the death begin in the same frame,
    // the recovery started here is cancelled by OnDying right after.
    if (hurt && !wasHurt && !wasDying) OnHurt();
    wasHurt = hurt;

    // 3. each landing shakes the arena; from the second hurt on it hops straight again
    EnemyController* controller = _controller.Get();
    const bool grounded = controller && controller->State.IsGrounded();
    if (grounded && !wasGrounded && !wasDying) {
        Play(LandSfx);
        ShakeCamera(LandShake);
        // Each hop ends in a landing that starts the next, so this line keeps the hopping going
        // after the first Jump from OnHurt.
        if (hurtStage > 1) StartRoutine(Jump(NextHopDelay));
    }
    wasGrounded = grounded;

    // 4. dying
    const bool dying = Flag("Dying");
    if (dying && !wasDying) OnDying();
    wasDying = wasDying || dying;

    // 5. dead: the arena opens
    const bool dead = Flag("Dead");
    if (dead && !wasDead) {
        StopLoopSound();
        Play(StopSfx);
        SoundManager::Instance(GetEngine()).PlayRegularMusic();
        OpenWalls();
    }
    wasDead = wasDead || dead;
}

void BossSpinner::OnHurt() {
    ++hurtStage;
    BriskTools::UpdateAnimatorInteger(_animator.Get(), "HurtStage", hurtStage);
    StopLoopSound();
    Play(StopSfx);
    SetThreshold(100);
    StartRoutine(Activate(RecoverDelay));
    // Walk() in Activate puts the walker back to its first speed, so each change lasts
    // until the spinner recovers.
    AISimpleWalk* walk = _walk.Get();
    if (!walk) return;
    switch (hurtStage) {
        case 1: walk->Speed += 8; break;
        case 2:
            walk->Speed -= 4;
            StartRoutine(Jump(HopDelay));
            break;
        case 3: walk->Speed += 4; break;
        default: break;
    }
}

// Whatever it started stops here: a recovery due after the killing hurt would set it
// spinning and looping its sound again on a corpse, and a hop would lift it.
void BossSpinner::OnDying() {
    // Has to come before PlayHurt is started below, or it would stop that routine too.
    StopAllRoutines();
    StopLoopSound();
    if (AISimpleWalk* walk = _walk.Get()) walk->Disable();
    SetThreshold(100);
    StartRoutine(PlayHurt(DyingStep));
}

// --- the opening ----------------------------------------------------------------------------

Routine BossSpinner::Powerup(float duration) {
    // The same duration is waited twice, before and after the power-up begins. With 2 seconds
    // each, then 2.25 in ComeOnline and 3 before Activate acts, the spin starts 2 + 2 + 2.25 + 3 =
    // 9.25 seconds after the player is sensed.
    co_await Wait(duration);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "PoweringUp", true);
    Say(0, static_cast<int>(duration) + 1);
    co_await Wait(duration);
    StartRoutine(ComeOnline(2.25f));
}

Routine BossSpinner::ComeOnline(float duration) {
    co_await Wait(duration);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Active", true);
    Play(BootSfx);
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetColor(Color::Red());
    if (Health* health = _health.Get()) health->StartRoutine(health->Flicker());
    StartRoutine(Blades(0.75f));
    StartRoutine(Activate(3));
}

Routine BossSpinner::Blades(float duration) {
    co_await Wait(duration);
    Play(ActiveSfx);
}

// --- spinning -------------------------------------------------------------------------------

Routine BossSpinner::Activate(float duration) {
    // The spinner stays immune through this wait: 3 seconds in the opening, 1.9 after a hurt.
    co_await Wait(duration);
    SetThreshold(0);
    if (AISimpleWalk* walk = _walk.Get()) walk->Walk();
    Play(StartSfx);
    StartRoutine(StartLoopSound(1.25f));
    GameManager::Instance(GetEngine()).ThawCharacter();
}

Routine BossSpinner::StartLoopSound(float duration) {
    co_await Wait(duration);
    if (!SpinSfx) co_return;
    // Ends a loop that is still held before its reference is overwritten, so that no more than one
    // plays.
    StopLoopSound();
    _loopSound = SoundManager::Instance(GetEngine()).PlaySound(SpinSfx, GetTransform().Position(), true, 1);
}

Routine BossSpinner::Jump(float duration) {
    co_await Wait(duration);
    EnemyController* controller = _controller.Get();
    // A spinner that is off the ground when the wait ends does not hop.
    if (!controller || !controller->State.IsCollidingBelow) co_return;
    controller->SnapToFloor = false;
    controller->SetVerticalForce(JumpForce);
    co_await Wait(0.25f);
    // The controller is fetched again because it may have gone during the wait. Floor snapping is
    // off for this quarter second so that it cannot hold the spinner down as it takes off.
    if ((controller = _controller.Get())) controller->SnapToFloor = true;
}

// --- the end --------------------------------------------------------------------------------

Routine BossSpinner::PlayHurt(float duration) {
    for (int i = 0; i < 3; ++i) {
        co_await Wait(duration);
        if (Health* health = _health.Get()) health->PlayReallyHurt();
    }
}

// --- helpers --------------------------------------------------------------------------------

bool BossSpinner::Flag(const char* name) const {
    const Animator* animator = _animator.Get();
    return animator && animator->GetBool(name);
}

void BossSpinner::SetThreshold(int threshold) {
    if (Health* health = _health.Get()) health->MinDamageThreshold = threshold;
}

void BossSpinner::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

// The loop's source is the caller's to end: stopped and let go.
void BossSpinner::StopLoopSound() {
    AudioSource* loop = _loopSound.Get();
    if (!loop) return;
    loop->Stop();
    GetEngine().Destroy(loop->GetObject());
    // Emptied so that LoopSound reports no loop and a second call does nothing.
    _loopSound = {};
}

void BossSpinner::ShakeCamera(Vec3 shake) {
    if (CameraController* camera = SceneCamera(GetEngine())) camera->Shake(shake);
}

}  // namespace game
