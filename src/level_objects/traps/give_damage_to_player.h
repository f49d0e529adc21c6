#pragma once
// Contact damage of hazards and enemies: a player touching it is knocked back, in every step
// of the contact, and hurt (the player's own invulnerability decides whether the hurt counts).
#include "platform/core/engine.h"

namespace game {

class GiveDamageToPlayer : public platform::Component {
public:
    int DamageToGive = 10;
    bool DiesOnContact = false;  // the hazard destroys itself on touching the player
    bool HurtEnemies = false;
    bool HurtsPlayer = true;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    virtual void KnockBack() {}

    // The push a player moving at relative speed r (to the hazard) gets.
    static platform::Vec2 KnockBackForce(platform::Vec2 r);

private:
    platform::Vec2 _lastPosition;
    platform::Vec2 _velocity;  // the negative of the hazard's own velocity

    void Touch(platform::Collider2D& other);
};

}  // namespace game
