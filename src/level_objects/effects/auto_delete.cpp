/*
 * Fixes the object's life once at start and schedules its removal, with the closing effect, if one
 * is named, timed to come just before it.
 */
#include "level_objects/effects/auto_delete.h"

#include "level_objects/scenery/effects.h"
#include "platform/anim/animator.h"

namespace game {

using namespace platform;

void AutoDelete::Start() {
    if (Cycles < 1) Cycles = 1;
    auto* animator = GetComponent<Animator>();
    float length = animator ? animator->GetCurrentAnimatorStateInfo().length : GetEngine().GetRandom().Range(0.75f, 1.5f);
    _life = length * Cycles;
    // The 0.1 s lead lets the routine read the transform before the object goes: a 0.5 s animation
    // with 2 Cycles gives a life of 1 s and the effect at 0.9 s.
    if (!DestroyAnimation.empty()) StartRoutine(DestroyEffect(_life - 0.1f));
    GetEngine().Destroy(GetObject(), _life);
}

Routine AutoDelete::DestroyEffect(float duration) {
    co_await Wait(duration);
    Transform& t = GetTransform();
    if (DestroySound) SoundManager::Instance(GetEngine()).PlaySound(DestroySound, t.Position(), false, 1);
    SpawnEffect(GetEngine(), DestroyAnimation, t.Position(), t.EulerZ());
}

}  // namespace game
