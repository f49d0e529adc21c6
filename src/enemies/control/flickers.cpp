/*
 * Runs a coroutine that swaps the sprite's material between silhouette and default, with
 * Flickering true meanwhile; 4 flashes at 0.02 s per half take 0.16 s.
 */
#include "enemies/control/flickers.h"

namespace game {

using platform::SpriteRenderer;

void Flickers::Awake() { _renderer = GetComponentInParent<SpriteRenderer>(); }

void Flickers::Flicker() {
    // Awake may have found no sprite, so the lookup is tried once more.
    if (!_renderer) _renderer = GetComponentInParent<SpriteRenderer>();
    if (!_renderer) {
        GetLog().Info("Warning: " + GetObject().Name() + " has no sprite to flicker");
        return;
    }
    StartRoutine(DoFlicker());
}

platform::Routine Flickers::DoFlicker() {
    Flickering = true;
    for (int i = 0; i < FlickerCount; ++i) {
        if (SpriteRenderer* r = _renderer.Get()) r->SetMaterial(SpriteRenderer::SilhouetteMaterial);
        co_await platform::Wait(FlickerSpeed);
        // The reference is resolved again after the wait, because the sprite may be gone by then.
        if (SpriteRenderer* r = _renderer.Get()) r->SetMaterial(SpriteRenderer::DefaultMaterial);
        co_await platform::Wait(FlickerSpeed);
    }
    if (SpriteRenderer* r = _renderer.Get()) r->SetMaterial(SpriteRenderer::DefaultMaterial);
    Flickering = false;
}

}  // namespace game
