#pragma once
// The level's bounds, read from its own box collider when created.
#include "platform/core/engine.h"

namespace game {

class LevelLimits : public platform::Component {
public:
    float LeftLimit = 0;
    float RightLimit = 0;
    float BottomLimit = 0;
    float TopLimit = 0;

    void Awake() override;
};

}  // namespace game
