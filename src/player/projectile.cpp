/*
 * Stores a shot's launch data and sorts each contact into exactly one handler. The data is in
 * place before Initialize calls OnInitialized, so that hook can read it.
 */
#include "player/projectile.h"

#include <cmath>

#include "game/can_take_damage.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void Projectile::Initialize(Object* owner, Vec2 direction, Vec2 initialVelocity, bool rapid) {
    // atan2 covers all quadrants: direction (0, 1) gives 90 degrees and (-1, 0) gives 180.
    GetTransform().SetEulerZ(std::atan2(direction.y, direction.x) * mathf::Rad2Deg);
    Owner = owner;
    Direction = direction;
    InitialVelocity = initialVelocity;
    RapidFire = rapid;
    OnInitialized();
}

void Projectile::OnTriggerEnter2D(Collider2D& other) {
    Object& o = other.GetObject();
    // The mask is tested first, so even the owner is reported as not collided with when its layer
    // is outside the mask.
    if (!(CollisionMask & Layers::Bit(o.Layer()))) return OnNotCollideWith(other);
    if (Owner.Get() == &o) return OnCollideOwner();
    if (auto* target = o.GetComponent<CanTakeDamage>()) return OnCollideTakeDamage(other, *target);
    OnCollideOther(other);
}

}  // namespace game
