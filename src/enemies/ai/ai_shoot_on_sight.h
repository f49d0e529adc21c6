#pragma once
// The shooter part of enemies (placeholder).
#include "platform/core/engine.h"

namespace game {

class AIShootOnSight : public platform::Component {};

}  // namespace game
