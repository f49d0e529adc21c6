#pragma once
// A plug of the power network that the player can pull. The network walk and the machines
// it switches come with the power network; the pull the player makes is here.
#include "platform/core/engine.h"

namespace game {

class Plug : public platform::Component {
public:
    int SaveIndex = -1;  // into LevelVariables::switchState, from the level builder; -1 = not saved
    bool Pulled = false;

    virtual void Pull();
    // The restore of a saved level pulls at once (placeholder until the power network lands).
    virtual void Pull(bool instant) {
        (void)instant;
        Pulled = true;
    }
};

}  // namespace game
