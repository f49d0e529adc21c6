#pragma once
// A trigger volume with its own controller tuning. The players' controller ignores it; the
// enemies' controller takes its ControllerParameters while inside.
#include "platform/core/engine.h"
#include "player/character_behavior_parameters.h"
#include "player/controller/brisk_controller_parameters.h"

namespace game {

class BriskControllerPhysicsVolume2D : public platform::Component {
public:
    BriskControllerParameters ControllerParameters;
    CharacterBehaviorParameters BehaviorParameters;
};

}  // namespace game
