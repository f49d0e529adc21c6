#pragma once
// The wasp boss (placeholder).
#include "platform/core/engine.h"

namespace game {

class BossWasp : public platform::Component {};

}  // namespace game
