#pragma once
// The wasp boss (placeholder).
#include <string>

#include "platform/core/engine.h"

namespace game {

class BossWasp : public platform::Component {
public:

};

}  // namespace game
