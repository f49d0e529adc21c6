#include "game/hud/celebrator.h"

namespace game {

using namespace platform;

void Celebrator::Start() {
    // The counter runs on for the whole game; its layer wraps, so the tenth celebrator plays
    // the first dance again instead of a layer that is not there.
    _index = Index % Layers;
    Index = (Index + 1) % Layers;
    _animator = GetComponentInChildren<Animator>();
    ShowOwnLayer();
    StartRoutine(ShowOwnLayerAgain(0.1f));
}

void Celebrator::ShowOwnLayer() {
    Animator* animator = _animator.Get();
    if (!animator) return;
    for (int layer = 0; layer < Layers; ++layer) animator->SetLayerWeight(layer, 0);
    animator->SetLayerWeight(_index, 1);
}

// Written again a moment later, over whatever set the weights at its own start.
Routine Celebrator::ShowOwnLayerAgain(float delay) {
    co_await Wait(delay);
    ShowOwnLayer();
}

}  // namespace game
