#pragma once
// The sliding door machine (placeholder until machines land).
#include "platform/core/engine.h"

namespace game {

class Door : public platform::Component {};

}  // namespace game
