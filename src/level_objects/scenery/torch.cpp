/*
 * A chain of coroutines picks random targets while Update eases intensity toward the latest one
 * and writes it to the glow's alpha.
 */
#include "level_objects/scenery/torch.h"

namespace game {

using namespace platform;

void Torch::Awake() {
    lightRenderer = GetObject().GetNthComponentInChildren<SpriteRenderer>(1);
    StartRoutine(Flicker(flickerSpeed));
}

Routine Torch::Flicker(float duration) {
    co_await Wait(duration);
    randomIntensity = GetEngine().GetRandom().Range(minFlickerIntensity, maxFlickerIntensity);
    StartRoutine(Flicker(flickerSpeed));
}

void Torch::Update() {
    intensity = mathf::Lerp(intensity, randomIntensity, 10 * GetTime().DeltaTime());
    SpriteRenderer* glow = lightRenderer.Get();
    if (!glow) return;
    Color c = glow->GetColor();
    // The maximum intensity gives half opacity: with a maximum of 2, intensity 1 gives 0.25.
    c.a = intensity * 0.5f / maxFlickerIntensity;
    glow->SetColor(c);
}

}  // namespace game
