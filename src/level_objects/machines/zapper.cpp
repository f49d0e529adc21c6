/*
 * Either way of opening waits out the given duration, then sets the animator's Disable flag and
 * switches off the box collider, if there is one, so contact ends.
 */
#include "level_objects/machines/zapper.h"

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Routine;
using platform::Wait;

Routine Zapper::Open(float duration) {
    co_await Wait(duration);
    GoDark();
}

Routine Zapper::InstantOpen(float duration) {
    co_await Wait(duration);
    GoDark();
}

void Zapper::GoDark() {
    BriskTools::UpdateAnimatorBool(GetComponent<platform::Animator>(), "Disable", true);
    if (auto* box = GetComponent<platform::BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace game
