#pragma once
// The ground walker (placeholder: what the level builder and doors adjust).
#include <string>

#include "platform/core/engine.h"

namespace game {

class AISimpleWalk : public platform::Component {
public:
    float DirectionX = -1;
    bool HardDisabled = false;
    void FlipDir() { DirectionX = -DirectionX; }
    void HardDisable() { HardDisabled = true; }
    void ChangeDirection(const std::string& /*reason*/) { DirectionX = -DirectionX; }
};

}  // namespace game
