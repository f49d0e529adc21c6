#pragma once
// The plug a player pulls (placeholder: save index and restore).
#include <string>

#include "platform/core/engine.h"

namespace game {

class Plug : public platform::Component {
public:
    int SaveIndex = -1;  // into LevelVariables::switchState; -1 = not saved
    bool Pulled = false;
    virtual void Pull(bool instant) {
        (void)instant;
        Pulled = true;
    }
};

}  // namespace game
