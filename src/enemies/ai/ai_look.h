#pragma once
// Makes a stationary enemy face player one (sprites face left at scale x = +1).
#include "platform/core/engine.h"

namespace game {

class AILook : public platform::Component {
public:
    void Update() override;
};

}  // namespace game
