/*
 * Touching the pad launches a character at once, and a routine then undoes the side effects in two
 * stages: first the lamp, later the character's gravity. The routine holds references rather than
 * plain pointers because it outlives the contact.
 */
#include "level_objects/platforms/jumper.h"

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {
constexpr float LampDuration = 0.25f;
}

void Jumper::Start() { _animator = GetComponent<Animator>(); }

void Jumper::OnTriggerEnter2D(Collider2D& other) {
    Object& character = other.GetObject();
    auto* controller = character.GetComponent<BriskController>();
    if (!controller) return;
    // 1.
    if (SoundEffect) SoundManager::Instance(GetEngine()).PlaySound(SoundEffect, GetTransform().Position(), false, 1);
    // 2.
    controller->NoFall();
    // The boost replaces gradual acceleration with one upward push, the same for each character
    // whatever its fall speed was at contact.
    controller->SetVerticalForce(JumpPlatformBoost);
    // 3.
    BriskTools::UpdateAnimatorBool(character.GetComponentInChildren<Animator>(), "SpinJumping", true);
    // 4. a pad without a lamp never hands gravity back
    if (!_animator) return;
    BriskTools::UpdateAnimatorBool(_animator.Get(), "On", true);
    StartRoutine(Off(LampDuration, controller));
}

// The character may be gone by the time its gravity comes back.
Routine Jumper::Off(float duration, Ref<BriskController> controller) {
    co_await Wait(duration);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "On", false);
    // Counted from the lamp going out, so gravity returns 0.25 + 1.125 = 1.375 seconds after the
    // launch.
    co_await Wait(GravityBackAfter);
    if (BriskController* c = controller.Get()) c->ResetGravity();
}

}  // namespace game
