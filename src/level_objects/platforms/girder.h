#pragma once
// A girder of worlds 1 and 5: one in three grows a vine.
#include "platform/core/engine.h"

namespace game {

class Girder : public platform::Component {
public:
    void Awake() override;
};

}  // namespace game
