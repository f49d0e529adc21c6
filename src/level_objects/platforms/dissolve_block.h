#pragma once
// A block that crumbles (placeholder: its save index).
#include "platform/core/engine.h"

namespace game {

class DissolveBlock : public platform::Component {
public:
    int SaveIndex = -1;  // into LevelVariables::blockState; -1 = not saved
};

}  // namespace game
