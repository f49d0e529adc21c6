#pragma once
// The surface crawler (placeholder: the speed a shooter stops and restores).
#include "platform/core/engine.h"

namespace game {

class AIOmniWalk : public platform::Component {
public:
    float Speed = 0;
    float OrgSpeed() const { return _speed; }

private:
    float _speed = 0;
};

}  // namespace game
