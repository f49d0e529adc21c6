/*
 * Creates an effect from a template and schedules its removal in the same call, so callers need
 * not clean up.
 */
#include "level_objects/scenery/effects.h"

#include <string>

#include "platform/anim/animator.h"

namespace game {

using namespace platform;

void DestroyAfterAnimation(Object& object) {
    auto* animator = object.GetComponentInChildren<Animator>();
    // The length is read now, so a later change of animation state does not move the removal time.
    object.GetEngine().Destroy(object, animator ? animator->GetCurrentAnimatorStateInfo().length : 0.0f);
}

Object* SpawnEffect(Engine& engine, std::string_view templatePath, Vec3 position, float rotationZ, Object* parent) {
    Object* effect = engine.Instantiate(templatePath, position, rotationZ, parent);
    if (!effect) {
        engine.GetLog().Info("Warning: " + std::string(templatePath) + " not found!");
        return nullptr;
    }
    DestroyAfterAnimation(*effect);
    return effect;
}

}  // namespace game
