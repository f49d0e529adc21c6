#pragma once
// Damage over time inside a volume (harmful water): the rate is added to the player's
// partial damage each physics step while it is inside.
#include "platform/core/engine.h"

namespace game {

class GivePartialDamageToPlayer : public platform::Component {
public:
    float PartialDamage = 0;  // per physics step
    platform::Color DamageColor = platform::Color::Green();

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

}  // namespace game
