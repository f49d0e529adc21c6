#pragma once
// The shooter part of enemies (placeholder).
#include <string>

#include "platform/core/engine.h"

namespace game {

class AIShootOnSight : public platform::Component {
public:

};

}  // namespace game
