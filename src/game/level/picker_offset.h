#pragma once
// Shifts a placed object off its cell, optionally turned with the cell's rotation.
#include "platform/core/engine.h"

namespace game {

class PickerOffset : public platform::Component {
public:
    platform::Vec3 Offset{};
    bool RotateOffset = false;
};

}  // namespace game
