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
    // Moves the level box onto these bounds and reads them back (the level builder fits it
    // to each layout).
    void FitTo(platform::Rect bounds);
};

}  // namespace game
