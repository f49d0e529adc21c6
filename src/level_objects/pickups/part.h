#pragma once
// An upgrade part (placeholder until pickups land).
#include "platform/core/engine.h"

namespace game {

class Part : public platform::Component {};

}  // namespace game
