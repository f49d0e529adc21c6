#pragma once
// A trigger that reloads the current scene at once when player one enters it.
#include "platform/core/engine.h"

namespace game {

class LevelRestarter : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

}  // namespace game
