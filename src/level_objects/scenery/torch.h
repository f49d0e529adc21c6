#pragma once
// A torch's glow that flickers: a new random brightness every flickerSpeed seconds, which
// the glow (the second sprite renderer among the object and its children) eases toward.
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace game {

class Torch : public platform::Component {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2;
    float flickerSpeed = 0.07f;  // seconds between two targets
    float randomIntensity = 3.5f;
    float intensity = 1;
    platform::Ref<platform::SpriteRenderer> lightRenderer;

    void Awake() override;
    void Update() override;
    // After duration seconds: a new target, and the next flicker.
    virtual platform::Routine Flicker(float duration);
};

}  // namespace game
