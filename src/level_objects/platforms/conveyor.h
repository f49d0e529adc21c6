#pragma once
// A conveyor belt: data that the character controllers read under a standing character,
// who is carried AddedSpeedX units along x per physics step.
#include "platform/core/engine.h"

namespace game {

class Conveyor : public platform::Component {
public:
    float AddedSpeedX = 1;  // units per physics step
    bool Reverse = false;   // set at scene start from a negative x scale

    void Start() override;
};

}  // namespace game
