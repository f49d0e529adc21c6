#include "level_objects/traps/give_damage_to_player.h"

#include <algorithm>
#include <cmath>

#include "enemies/control/health.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using platform::Vec2;

namespace {

float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }  // sign(0) = +1

}  // namespace

Vec2 GiveDamageToPlayer::KnockBackForce(Vec2 r) {
    return {-SignOf(r.x) * std::clamp(5 * std::fabs(r.x), 10.0f, 20.0f),
            -SignOf(r.y) * std::clamp(2 * std::fabs(r.y), 0.0f, 15.0f)};
}

// From its own place, so the first step of a contact sees no made-up speed.
void GiveDamageToPlayer::Start() { _lastPosition = GetTransform().Position().xy(); }

void GiveDamageToPlayer::FixedUpdate() {
    Vec2 position = GetTransform().Position().xy();
    float dt = GetTime().DeltaTime();
    _velocity = dt > 0 ? (_lastPosition - position) * (1 / dt) : Vec2{};
    _lastPosition = position;
}

// A guard's box meets the ground and the level's bounds in every step: anything off the
// player's layer is let go at once, unless this also hurts enemies.
void GiveDamageToPlayer::OnTriggerEnter2D(platform::Collider2D& other) {
    if (HurtEnemies || other.GetObject().Layer() == platform::Layers::Player) Touch(other);
}
void GiveDamageToPlayer::OnTriggerStay2D(platform::Collider2D& other) {
    if (HurtEnemies || other.GetObject().Layer() == platform::Layers::Player) Touch(other);
}

void GiveDamageToPlayer::Touch(platform::Collider2D& other) {
    platform::Object& o = other.GetObject();
    if (HurtEnemies) {
        if (auto* health = o.GetComponent<Health>()) {
            health->TakeDamage(DamageToGive, &GetObject(), false);
            return;
        }
    }
    // The player stands on its own layer.
    if (o.Layer() != platform::Layers::Player) return;
    auto* player = o.GetComponent<CharacterBehavior>();
    if (!player || !HurtsPlayer) return;
    if (!player->BehaviorState.MeleeEnergized) {
        BriskController* controller = player->Controller();
        if (controller) controller->SetForce(KnockBackForce(controller->Speed() + _velocity));
        player->TakeDamage(DamageToGive, &GetObject(), false);
    }
    if (DiesOnContact)
        if (auto* own = GetComponent<Health>()) own->TakeDamage(own->CurrentHealth, &o, false);
}

}  // namespace game
