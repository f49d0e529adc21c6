#pragma once
// The surface crawler (placeholder).
#include "platform/core/engine.h"

namespace game {

class AIOmniWalk : public platform::Component {};

}  // namespace game
