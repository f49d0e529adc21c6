#pragma once
// A trigger that opens the closed arena walls around it the first time a player enters, for
// fights whose bosses never open the walls themselves. It records no win and returns no gems.
#include "platform/core/engine.h"

namespace game {

class WallOpener : public platform::Component {
public:
    static constexpr float Radius = 400;

    bool Opened = false;  // it has fired (once per scene load)

    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

}  // namespace game
