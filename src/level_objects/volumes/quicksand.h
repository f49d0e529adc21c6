#pragma once
// Quicksand: a player sinking into it moves and jumps at half its top speeds until it gets out.
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Quicksand : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

}  // namespace game
