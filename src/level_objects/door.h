#pragma once
// The sliding door machine (placeholder until machines land).
#include <string>

#include "platform/core/engine.h"

namespace game {

class Door : public platform::Component {
public:

};

}  // namespace game
