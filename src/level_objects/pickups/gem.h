#pragma once
// A gem's body (placeholder: the type the level builder passes).
#include "platform/core/engine.h"

namespace game {

class Gem : public platform::Component {
public:
    bool IsStatic = false;
    int Type = -1;
    void Init(int type) { Type = type; }
};

}  // namespace game
