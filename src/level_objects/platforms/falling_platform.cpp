/*
 * Contact callbacks spend the standing time and set the shaking flag; the physics step passes that
 * flag to the animator and moves the platform once the time is gone. Falling cannot be undone
 * here, because nothing adds time back.
 */
#include "level_objects/platforms/falling_platform.h"

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void FallingPlatform::Start() {
    _animator = GetComponentInChildren<Animator>();
    if (Object* bounds = GetEngine().FindWithTag("LevelBounds")) _bounds = bounds->GetComponent<BoxCollider2D>();
}

void FallingPlatform::FixedUpdate() {
    // Runs before the early return so that the animator also follows the flag while the platform
    // still hangs.
    UpdateAnimator();
    if (!Falling()) return;
    GetTransform().Translate({0, -FallSpeed * GetTime().DeltaTime(), 0});
    // Without level bounds the platform is never destroyed and keeps falling.
    if (BoxCollider2D* bounds = _bounds.Get(); bounds && GetTransform().Position().y < bounds->Bounds().y)
        GetEngine().Destroy(GetObject());
}

void FallingPlatform::UpdateAnimator() { BriskTools::UpdateAnimatorBool(_animator.Get(), "Shaking", _shaking); }

void FallingPlatform::OnTriggerStay2D(Collider2D& other) {
    if (!other.GetObject().GetComponent<BriskController>()) return;
    const bool above = other.GetObject().GetTransform().Position().y > GetTransform().Position().y;
    if (TimeBeforeFall > 0 && above) {
        _shaking = true;
        TimeBeforeFall -= GetTime().DeltaTime();
    }
    // Checked after the countdown, so the contact that spends the last time also ends the shaking.
    if (Falling()) _shaking = false;
}

void FallingPlatform::OnTriggerExit2D(Collider2D& other) {
    // Only the shaking stops; the time already spent stays spent.
    if (other.GetObject().GetComponent<BriskController>()) _shaking = false;
}

}  // namespace game
