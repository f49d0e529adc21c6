/*
 * Drives the fight from FixedUpdate with a phase counter and leaves the waits to routines. The
 * counter runs ahead of the base: phase rises as soon as a weak point is destroyed, while Rotate
 * lowers rotationTarget and sets canRotate 2 s later. The hopping feeds itself, since each landing
 * starts the Jump that leads to the next one. When phase is 4 and the last turn is made, phase
 * becomes Dying, which shuts the step down and leaves the ending to Dead.
 */
#include "enemies/bosses/boss_drill.h"

#include <cmath>

#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {

constexpr Vec3 DrillShake{0.5f, 0.75f, 1};
constexpr float LastTarget = -360;

CameraController* FindCamera(Engine& engine) {
    Object* camera = engine.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

}  // namespace

// --- set-up and the step ------------------------------------------------------------------

void BossDrill::Start() {
    if (CheckDefeated()) return;
    _controller = GetComponent<EnemyController>();
    _boxCollider = GetComponent<BoxCollider2D>();
    _react = GetComponent<AIReact>();
    CheckDestroyDelay(DeathDelay);
    if (!Base) GetLog().Info("BossDrill " + GetObject().Name() + ": no base to turn; the fight cannot end");
}

void BossDrill::FixedUpdate() {
    // 0. dying: only the death routine is left to run
    if (phase >= Dying) return;

    // 1. the first reaction wakes it
    if (!awake) {
        if (AIReact* react = _react.Get(); react && react->Reacting) Wake();
        return;
    }

    // 2. the opening
    EnemyController* controller = _controller.Get();
    if (!ready || !controller) return;

    // 3. a landing: dust, a shake and the next hop
    const bool grounded = controller->State.IsGrounded();
    // wasGrounded is not updated until the opening is over, so a drill already standing on the
    // floor counts as landing on its first active step, and that starts the first hop.
    if (grounded && !wasGrounded) Landed();
    wasGrounded = grounded;

    // 4. sideways: off the walls, else toward player one when it stopped dead
    Sideways();

    // 5. the weak point at its angle, destroyed: the next quarter turn in 2 s
    if (phase < 4) {
        Health* point = WeakPoint(phase);
        // After phase has gone up, the base is still a quarter turn short of the new angle, so the
        // next weak point cannot count until the turn has been made.
        if (SameAngle(BaseAngle(), PhaseAngle(phase)) && point && point->CurrentHealth <= 0) {
            SetColliderOffset(TurningOffset);
            ++phase;
            StartRoutine(Rotate(2));
            return;
        }
    }

    // 6. the base turns
    if (canRotate) {
        if (!TurnDone(BaseAngle())) {
            if (Object* base = Base.Get()) base->GetTransform().Rotate(RotatonSpeed * GetTime().DeltaTime());
            return;
        }
        // The last step can overshoot, say to -90.4, so the base is set to the exact target.
        // SameAngle allows only 0.01 degrees and would otherwise miss the next weak point.
        if (Object* base = Base.Get()) base->GetTransform().SetLocalEulerZ(rotationTarget);
        SetColliderOffset(StandingOffset);
        const Vec3 at = GetTransform().Position();
        // The standing offset puts the box 2 units lower than the turning one did. A drill that
        // sank during the turn would now reach into the floor, so it is lifted back to FloorY.
        if (at.y < FloorY) GetTransform().SetPosition({at.x, FloorY, at.z});
        canRotate = false;
        return;
    }

    // 7. all four destroyed and the last turn made: the drill dies
    if (phase == 4 && rotationTarget <= LastTarget) {
        // In the 2 s before the last turn phase is already 4 but the target is still -270, and
        // during the turn step 6 returns early, so the death waits for the full circle. Raising
        // phase first makes this run once.
        phase = Dying;
        if (auto* health = GetComponent<Health>()) health->TakeDamage(1000, &GetObject(), false);
        StartRoutine(Dead(DeathDelay));
    }
}

void BossDrill::Wake() {
    awake = true;
    if (CameraController* camera = FindCamera(GetEngine())) camera->FreezeAt(CameraPoint, false);
    SoundManager::Instance(GetEngine()).PlayBossMusic();
    CloseWalls();
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->StartRoutine(hud->SlideBarsOut(3));
    if (AIReact* react = _react.Get()) react->SetEnabled(false);
    StartRoutine(Ready());
}

void BossDrill::Landed() {
    if (LandSfx) SoundManager::Instance(GetEngine()).PlaySound(LandSfx, GetTransform().Position(), false, 1);
    if (!CollisionEffect.empty()) {
        // The normalized speed keeps n between -1 and 1, so the dust appears 6 units below the
        // drill and at most one unit to the side it is moving toward.
        const float n = _controller ? _controller->Speed().Normalized().x : 0;
        SpawnEffect(GetEngine(), CollisionEffect, GetTransform().Position() + Vec3{n, -6, 0}, GetTransform().EulerZ());
    }
    sceneCamera = FindCamera(GetEngine());
    ShakeCamera();
    StartRoutine(Jump(0.1f));
}

// Uses _controller without a test, so it may be called only after FixedUpdate has checked it. When
// the drill has stopped dead with no player one, or with one at the same x, it sets off to the
// right.
void BossDrill::Sideways() {
    EnemyController& controller = *_controller;
    if (controller.State.IsCollidingLeft) {
        controller.SetHorizontalForce(SideForce);
    } else if (controller.State.IsCollidingRight) {
        controller.SetHorizontalForce(-SideForce);
    } else if (controller.Speed().x == 0) {
        CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get();
        const bool playerRight = !one || GetTransform().Position().x <= one->GetTransform().Position().x;
        controller.SetHorizontalForce(playerRight ? SideForce : -SideForce);
    }
}

// --- the base -------------------------------------------------------------------------------

float BossDrill::BaseAngle() const {
    const Object* base = Base.Get();
    if (!base) return 0;
    const float reading = base->GetTransform().LocalEulerZ();
    // Turns a reading of 0 to 360 into an angle that falls as the base turns clockwise: 270
    // becomes -90, while 0 stays 0.
    return reading > 0 ? reading - 360 : reading;
}

Health* BossDrill::WeakPoint(int atPhase) const {
    switch (atPhase) {
        case 0: return Bottom.Get();
        case 1: return Left.Get();
        case 2: return Top.Get();
        case 3: return Right.Get();
        default: return nullptr;
    }
}

bool BossDrill::SameAngle(float a, float b) {
    // The remainder lies between -360 and 360, so one correction brings it within half a turn:
    // -359.995 against 0 becomes 0.005, which counts as the same.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d) <= AngleTolerance;
}

// Short of the target while the angle is above it; the last target, a full turn from the
// start, is reached once the base has wrapped past its start orientation.
bool BossDrill::TurnDone(float angle) const {
    // BaseAngle does not go down to -360, so a plain comparison could not end this turn. From -270
    // the angle falls to nearly -360, then jumps to just below 0, which is above -269.99 and ends
    // it.
    if (rotationTarget <= LastTarget) return angle > PhaseAngle(3) + AngleTolerance || SameAngle(angle, 0);
    return angle <= rotationTarget + AngleTolerance;
}

void BossDrill::SetColliderOffset(Vec2 offset) {
    if (BoxCollider2D* box = _boxCollider.Get()) box->Offset = offset;
}

void BossDrill::ShakeCamera() {
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(DrillShake);
}

// --- routines -----------------------------------------------------------------------------------

Routine BossDrill::Ready() {
    // The three waits add up to 3 s, and until they are over FixedUpdate neither hops nor looks at
    // the weak points.
    co_await Wait(1);
    Say(0, 3);
    co_await Wait(1);
    SuckUpGems();
    co_await Wait(1);
    ready = true;
}

Routine BossDrill::Rotate(float duration) {
    co_await Wait(duration);
    if (RotateSfx) SoundManager::Instance(GetEngine()).PlaySound(RotateSfx, GetTransform().Position(), false, 1);
    canRotate = true;
    rotationTarget -= 90;
}

Routine BossDrill::Jump(float duration) {
    co_await Wait(duration);
    EnemyController* controller = _controller.Get();
    // The drill may have died or left the floor during the wait. In the second case its next
    // landing starts a new Jump.
    if (phase >= Dying || !controller || !controller->State.IsCollidingBelow) co_return;
    // Snapping is off for the first 0.25 s of the hop, so that it does not hold the drill down as
    // it takes off.
    controller->SnapToFloor = false;
    controller->SetVerticalForce(JumpForce);
    co_await Wait(0.25f);
    if (EnemyController* c = _controller.Get()) c->SnapToFloor = true;
}

Routine BossDrill::Dead(float duration) {
    co_await Wait(duration);
    // Elsewhere the camera is looked up only at a landing, so it is fetched here if that has not
    // happened.
    if (!sceneCamera) sceneCamera = FindCamera(GetEngine());
    ShakeCamera();
    OpenWalls();
    if (CameraController* camera = sceneCamera.Get())
        if (CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get()) camera->_target = &one->GetObject();
    SoundManager::Instance(GetEngine()).PlayRegularMusic();
}

}  // namespace game
