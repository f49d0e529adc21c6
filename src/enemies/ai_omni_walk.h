#pragma once
// The surface crawler (placeholder).
#include <string>

#include "platform/core/engine.h"

namespace game {

class AIOmniWalk : public platform::Component {
public:

};

}  // namespace game
