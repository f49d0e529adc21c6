#pragma once
// A cable tile of the power network (placeholder: its layout frame).
#include "platform/core/engine.h"

namespace game {

class Cord : public platform::Component {
public:
    int ReferenceFrame = -1;
};

}  // namespace game
