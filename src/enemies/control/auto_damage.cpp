/*
 * Waits, then hits the object's own Health with itself as instigator, which passes the lock after
 * a hurting hit.
 */
#include "enemies/control/auto_damage.h"

#include "enemies/control/health.h"

namespace game {

void AutoDamage::Start() { StartRoutine(TakeDamage(DamageWait)); }

platform::Routine AutoDamage::TakeDamage(float duration) {
    co_await platform::Wait(duration);
    if (auto* health = GetComponent<Health>()) health->TakeDamage(Damage, &GetObject(), false);
}

}  // namespace game
