/*
 * Sets the sorting layer once at start; an object without a particle system is left alone.
 */
#include "level_objects/effects/visible_particle.h"

#include "platform/render/particle_system.h"

namespace game {

void VisibleParticle::Start() {
    if (auto* system = GetComponent<platform::ParticleSystem>()) system->SetSortingLayerName("VisibleParticles");
}

}  // namespace game
