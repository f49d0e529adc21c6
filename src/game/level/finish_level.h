#pragma once
// A trigger that sends a player on to a named scene.
#include <string>

#include "platform/core/engine.h"

namespace game {

class FinishLevel : public platform::Component {
public:
    std::string LevelName;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void GoToNextLevel();
};

}  // namespace game
