#pragma once
// An upgrade part (placeholder until pickups land).
#include <string>

#include "platform/core/engine.h"

namespace game {

class Part : public platform::Component {
public:

};

}  // namespace game
