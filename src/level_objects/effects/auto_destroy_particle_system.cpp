/*
 * Start caches the particle system and Update polls it until it stops playing; an object without
 * one is left in place by this component.
 */
#include "level_objects/effects/auto_destroy_particle_system.h"

namespace game {

using namespace platform;

void AutoDestroyParticleSystem::Start() { _particleSystem = GetComponent<ParticleSystem>(); }

void AutoDestroyParticleSystem::Update() {
    ParticleSystem* system = _particleSystem.Get();
    if (!system || system->IsPlaying()) return;
    Object* parent = GetObject().Parent();
    GetEngine().Destroy(parent && DestroyParent ? *parent : GetObject());
}

}  // namespace game
