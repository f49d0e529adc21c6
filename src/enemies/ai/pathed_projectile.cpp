/*
 * Moves its object toward the destination frame by frame, then spawns the optional burst and
 * destroys the object.
 */
#include "enemies/ai/pathed_projectile.h"

#include "level_objects/scenery/effects.h"

namespace game {

using platform::Vec3;

void PathedProjectile::Initialize(platform::Ref<platform::Object> destination, float speed) {
    _destination = destination;
    _speed = speed;
}

// Toward where the destination is now, never past it.
void PathedProjectile::Update() {
    platform::Object* destination = _destination.Get();
    // Without a destination the shot stays where it is and is not destroyed.
    if (!destination) return;
    platform::Transform& t = GetTransform();
    const Vec3 here = t.Position();
    const Vec3 there = destination->GetTransform().Position();
    const Vec3 to = there - here;
    const float distance = to.xy().Length();
    const float step = _speed * GetTime().DeltaTime();
    // Landing exactly once the step covers the rest also keeps a distance of 0 out of the
    // division; z stays the shot's own.
    t.SetPosition(distance <= step ? Vec3{there.x, there.y, here.z} : here + Vec3{to.xy() * (step / distance), 0});
    // The limit is squared: 0.0001 means within 0.01 units.
    if ((destination->GetTransform().Position() - t.Position()).xy().SqrLength() > ArrivedSquaredDistance) return;
    if (!DestroyEffect.empty()) SpawnEffect(GetEngine(), DestroyEffect, t.Position(), t.EulerZ());
    GetEngine().Destroy(GetObject());
}

}  // namespace game
