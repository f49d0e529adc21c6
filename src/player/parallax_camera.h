#pragma once
// Marks the main camera as the one background layers move with (ParallaxElement).
#include "platform/core/engine.h"

namespace game {

class ParallaxCamera : public platform::Component {
public:
    bool MoveParallax = true;
};

}  // namespace game
