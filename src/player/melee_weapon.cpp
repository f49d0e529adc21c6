/*
 * Filters trigger contacts by layer and owner, then damages the other object if it has a
 * CanTakeDamage component, after spawning the optional effect at that object's position and
 * rotation.
 */
#include "player/melee_weapon.h"

#include "game/can_take_damage.h"
#include "level_objects/scenery/effects.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void MeleeWeapon::OnTriggerEnter2D(Collider2D& other) {
    Object& o = other.GetObject();
    // The default mask of 0 matches no layer, so a weapon hits nothing until CollisionMask is set.
    if (!(CollisionMask & Layers::Bit(o.Layer())) || Owner.Get() == &o) return;
    if (auto* target = o.GetComponent<CanTakeDamage>()) OnCollideTakeDamage(other, *target);
}

void MeleeWeapon::OnCollideTakeDamage(Collider2D& collider, CanTakeDamage& target) {
    if (!HitEffect.empty()) {
        Transform& at = collider.GetTransform();
        SpawnEffect(GetEngine(), HitEffect, at.Position(), at.EulerZ());
    }
    target.TakeDamage(Damage, &GetObject(), true);
}

}  // namespace game
