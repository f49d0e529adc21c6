#pragma once
// A white flash of a sprite: it is drawn as a solid silhouette and normally in turn, a few
// times. The player, critter cages, boss walls and some bosses flash with it.
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace game {

class Flickers : public platform::Component {
public:
    int FlickerCount = 4;
    float FlickerSpeed = 0.02f;  // seconds of each half of a flash
    bool Flickering = false;

    void Awake() override;
    void Flicker();
    virtual platform::Routine DoFlicker();

    // Seconds one flicker lasts.
    float Duration() const { return 2 * FlickerSpeed * static_cast<float>(FlickerCount); }

private:
    platform::Ref<platform::SpriteRenderer> _renderer;
};

}  // namespace game
