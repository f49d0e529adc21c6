#pragma once
// A gem's scoring part (placeholder: what the level builder sets).
#include "platform/core/engine.h"

namespace game {

class Coin : public platform::Component {
public:
    int Special = 0;     // above 0: a special gem, numbered by the level builder
    int SaveIndex = -1;  // into LevelVariables::specialGemState; -1 = not saved
};

}  // namespace game
