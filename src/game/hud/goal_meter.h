#pragma once
// The HUD's special-gem meter. Drawing comes with the HUD; the calls the game makes are here.
#include "platform/core/engine.h"

namespace game {

class GoalMeter : public platform::Component {
public:
    virtual void DisplayPoints(bool shouldFlicker);
    virtual void Flicker(platform::Color color);
    // The count sound at the meter's position.
    virtual void PlaySound();
};

}  // namespace game
