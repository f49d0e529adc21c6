#pragma once
// Throws a few items out of its place: gems home in on the player, enemies wake up facing
// left, anything else with a body is tossed aside.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class Popper : public platform::Component {
public:
    bool PopOnStart = true;
    std::vector<std::string> Item;  // templates
    int Count = 0;
    int OddsInHundred = 100;

    void Start() override;
    virtual void Pop();
};

}  // namespace game
