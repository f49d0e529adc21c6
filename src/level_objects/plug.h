#pragma once
// A plug of the power network that the player can pull. The network walk and the machines
// it switches come with the power network; the pull the player makes is here.
#include "platform/core/engine.h"

namespace game {

class Plug : public platform::Component {
public:
    virtual void Pull();
};

}  // namespace game
