#pragma once
// One ring of the burst around a dying player: flies along its direction, flashing between
// its silhouette and its own look, and is gone when the flashing ends.
#include "platform/core/engine.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class MagicRing : public platform::Component {
public:
    static constexpr int Flashes = 10;
    static constexpr float FlashTime = 0.1f;  // each half of a flash

    platform::Vec2 Direction{};  // written by its spawner
    float Speed = 1;

    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Routine Flash();
};

}  // namespace game
