/*
 * Collects the parts an enemy has once, in Awake, then turns them on and off together as the enemy
 * comes into view and leaves it. Start leaves them off until the first sighting. The visibility
 * callbacks and the delayed form all go through SetState, which asks Health each time whether the
 * enemy may still come on.
 */
#include "enemies/control/optimize.h"

#include "enemies/ai/ai_look.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_fly.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_behavior.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "enemies/control/stompable.h"
#include "enemies/creatures/guard.h"
#include "enemies/creatures/moth.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"

namespace game {

void Optimize::Awake() {
    _health = GetComponent<Health>();
    _walk = GetComponent<AISimpleWalk>();
    _parts.clear();
    auto add = [this](platform::Component* c, bool keepsRunningInDeath = false) {
        // A part the enemy lacks is left out, so the same list suits enemies of different makeup.
        if (c) _parts.push_back({c, keepsRunningInDeath});
    };
    // The switching order.
    add(GetComponent<platform::Animator>(), true);
    add(GetComponent<EnemyBehavior>());
    add(GetComponent<EnemyController>());
    add(GetComponent<AILook>());
    add(_walk.Get());
    add(GetComponent<AISimpleFly>());
    add(GetComponent<AIReact>());
    add(GetComponent<GiveDamageToPlayer>());
    add(GetComponent<AIShootOnSight>());
    add(GetComponent<Stompable>());
    add(GetComponent<Guard>());
    add(GetComponent<platform::CircleCollider2D>());
    add(GetComponent<Moth>());
    add(GetComponent<platform::PixelBurst>(), true);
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

// Without a Health the enemy never counts as dead.
bool Optimize::IsDead() const { return _health && _health->CurrentHealth <= 0; }

void Optimize::SetState(bool on) {
    if (IsDead()) on = false;
    const bool dying = _health && _health->IsDestroyed();
    for (Part& part : _parts) {
        platform::Component* c = part.component.Get();
        if (!c) continue;
        // The exemption starts when the death has run, not when health reaches 0; before that a
        // dead enemy's animator goes off with the rest.
        if (dying && part.keepsRunningInDeath) continue;
        // A walker switched on starts turning at walls and ledges.
        if (c == _walk.Get()) _walk->SetNeedsToThink(on);
        c->SetEnabled(on);
    }
    GetObject().SetStatic(!on);
}

platform::Routine Optimize::SetStateDelayed(float delay, bool on) {
    co_await platform::Wait(delay);
    // Death is judged after the wait, so an enemy killed during the delay stays off even when on
    // is true.
    SetState(on);
}

}  // namespace game
