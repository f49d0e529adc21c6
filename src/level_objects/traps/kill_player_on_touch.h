#pragma once
// A kill zone: player one dies on entering it.
#include "platform/core/engine.h"

namespace game {

class KillPlayerOnTouch : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

}  // namespace game
