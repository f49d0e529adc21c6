#include "enemies/control/optimize.h"

#include "enemies/control/health.h"
#include "platform/physics/physics.h"

namespace game {

void Optimize::Awake() {
    _health = GetComponent<Health>();
    // The enemies' movers, sensors and shooters join this list as they are built, in the
    // switching order: animator, behaviour, controller, look, walk, fly, react, contact
    // damage, shooter, stomp, guard, circle collider, moth, pixel burst.
    _parts.clear();
    if (auto* circle = GetComponent<platform::CircleCollider2D>()) _parts.emplace_back(circle);
}

void Optimize::Start() { SetState(false); }

void Optimize::OnBecameVisible() {
    if (!IsDead()) {
        SetState(true);
        return;
    }
    SetState(false);
    SetEnabled(false);
}

void Optimize::OnBecameInvisible() { SetState(false); }

bool Optimize::IsDead() const { return _health && _health->CurrentHealth <= 0; }

void Optimize::SetState(bool on) {
    if (IsDead()) on = false;
    for (auto& part : _parts)
        if (part) part->SetEnabled(on);
    GetObject().SetStatic(!on);
}

platform::Routine Optimize::SetStateDelayed(float delay, bool on) {
    co_await platform::Wait(delay);
    SetState(on);
}

}  // namespace game
