#pragma once
// Marks a slippery floor: the player's controller lets a character slide on it.
#include "platform/core/engine.h"

namespace game {

class IceFloor : public platform::Component {};

}  // namespace game
