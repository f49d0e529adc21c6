#pragma once
// Spins its object about its own z axis at a steady speed.
#include "platform/core/engine.h"

namespace game {

class AutoRotate : public platform::Component {
public:
    float rotationSpeed = 100;  // degrees per second, counter-clockwise

    void Update() override;
};

}  // namespace game
