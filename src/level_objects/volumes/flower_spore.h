#pragma once
// A harmless flower spore: after a short while anything that touches it bursts it.
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class FlowerSpore : public platform::Component {
public:
    bool canStick = false;

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    bool _burst = false;
    platform::Routine AllowBursting(float delay);
};

}  // namespace game
