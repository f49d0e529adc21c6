#pragma once
// A player's health bar on the HUD. Only the flicker the players ask for is here so far;
// the segments and warnings come with the HUD.
#include "platform/core/engine.h"

namespace game {

class HealthBar : public platform::Component {
public:
    // The frame's colour becomes color, then white, color, white.
    virtual void Flicker(platform::Color color);
};

}  // namespace game
