/*
 * Counts down frame time and, at zero, launches a projectile from its own pose toward the
 * destination.
 */
#include "enemies/ai/pathed_projectile_spawner.h"

#include "enemies/ai/pathed_projectile.h"
#include "level_objects/scenery/effects.h"

namespace game {

void PathedProjectileSpawner::Start() { _nextShotInSeconds = FireRate; }

void PathedProjectileSpawner::Update() {
    _nextShotInSeconds -= GetTime().DeltaTime();
    if (_nextShotInSeconds > 0) return;
    // Reset before the spawn, so a missing template is logged once per interval, not every frame.
    _nextShotInSeconds = FireRate;
    const platform::Transform& t = GetTransform();
    platform::Object* shot = GetEngine().Instantiate(Projectile, t.Position(), t.EulerZ());
    if (!shot) {
        GetLog().Info("Warning: " + Projectile + " not found!");
        return;
    }
    if (auto* pathed = shot->GetComponent<PathedProjectile>()) pathed->Initialize(Destination, Speed);
    // The prefix reaches the free function, which the member string hides.
    if (!SpawnEffect.empty()) game::SpawnEffect(GetEngine(), SpawnEffect, t.Position(), t.EulerZ());
}

}  // namespace game
