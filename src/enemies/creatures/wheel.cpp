/*
 * Each frame one speed factor, 1 or ChargeFactor, is worked out from the walker's direction and
 * the sensed target, and it drives both the walking speed and the wheel's spin. The moving itself
 * is left to AISimpleWalk: this code only sets its Speed and reads its Direction. Start has to run
 * before Update, which scales from the stored OrgSpeed and finds turns by comparing with oldDir.
 */
#include "enemies/creatures/wheel.h"

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "platform/anim/animator.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void Wheel::Start() {
    if (Object* wheel = WheelObject.Get()) {
        _wheel = wheel->GetComponent<SpriteRenderer>();
        _flicker = wheel->GetComponent<Flickers>();
    }
    _pilot = GetComponent<SpriteRenderer>();
    _animator = GetComponent<Animator>();
    _aiWalk = GetComponent<AISimpleWalk>();
    _health = GetComponent<Health>();
    _react = GetComponent<AIReact>();
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
    // OrgSpeed keeps the unscaled speed, so the factor never compounds from frame to frame. oldDir
    // takes the walker's own direction, so that the starting direction does not count as a turn.
    if (AISimpleWalk* walk = _aiWalk.Get()) {
        oldDir = walk->Direction().x;
        OrgSpeed = walk->Speed;
    }
    if (SpriteRenderer* pilot = _pilot.Get()) pilot->FlipX = false;
}

// 1. twice as fast towards a sensed player that is still there
float Wheel::SpeedFactor() const {
    const AIReact* react = _react.Get();
    const AISimpleWalk* walk = _aiWalk.Get();
    if (!react || !react->Reacting || !walk) return 1;
    const Object* target = react->Target.Get();
    if (!target) return 1;
    // With the wheel at x 10 and the target at 4, dx is -6: going left gives ChargeFactor, going
    // right gives 1. A target at exactly the same x gives 1 too, as the comparisons are strict.
    const float dx = target->GetTransform().Position().x - GetTransform().Position().x;
    const float dir = walk->Direction().x;
    return (dx > 0 && dir > 0) || (dx < 0 && dir < 0) ? ChargeFactor : 1;
}

void Wheel::Update() {
    AISimpleWalk* walk = _aiWalk.Get();
    if (!walk) return;
    const float f = SpeedFactor();
    // 2. the charge
    walk->Speed = f * OrgSpeed;
    // 3. the wheel rolls the way it goes
    const float dir = walk->Direction().x;
    // With WheelSpeed 90, direction 1 and a factor of 2, a frame of 0.02 s turns the wheel by
    // -3.6.
    if (Object* wheel = WheelObject.Get())
        wheel->GetTransform().Rotate(-dir * GetTime().DeltaTime() * f * static_cast<float>(WheelSpeed));
    // 4. a turn slams
    if (dir != oldDir) Turned(dir);
    // 5. the wheel flashes with its rider
    Health* health = _health.Get();
    Flickers* flicker = _flicker.Get();
    // Started only while the wheel is not flashing already, or the rider's flash would restart it
    // every frame.
    if (health && flicker && health->Flickering && !flicker->Flickering) flicker->Flicker();
    // 6. and bursts when it dies
    if (health && health->CurrentHealth <= 0 && !dead) {
        // Latched, because health stays at or below zero on later frames and the burst must come
        // once.
        dead = true;
        if (Object* wheel = WheelObject.Get())
            if (auto* burst = wheel->GetComponent<PixelBurst>()) burst->Explode();
    }
}

void Wheel::Turned(float direction) {
    BriskTools::UpdateAnimatorFloat(_animator.Get(), "Direction", oldDir);
    // Storing the new direction keeps the next frame from reporting the same turn again.
    oldDir = direction;
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(TurnShake);
    const Object* wheel = WheelObject.Get();
    const Vec3 at = wheel ? wheel->GetTransform().Position() : GetTransform().Position();
    SoundManager& sounds = SoundManager::Instance(GetEngine());
    if (SlamSound) sounds.PlaySound(SlamSound, at, false, 1);
    if (RevSound) sounds.PlaySound(RevSound, at, false, 1);
}

}  // namespace game
