#pragma once
// The healing part of a health bubble: the player who collects it gets health back. It sits
// before the bubble's Coin, which switches the bubble off on the same contact.
#include "platform/core/engine.h"

namespace game {

class HealthBubble : public platform::Component {
public:
    int HealthToGive = 1;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

}  // namespace game
