/*
 * Update moves the ring while a routine started in Awake flashes it and then destroys it. The
 * flashing is therefore its lifetime: 10 flashes of two 0.1 s halves last about 2 s, or 2 units of
 * straight flight at Speed 1.
 */
#include "level_objects/pickups/magic_ring.h"

#include "platform/render/sprite_renderer.h"

namespace game {

using namespace platform;

void MagicRing::Awake() {
    _sprite = GetComponentInChildren<SpriteRenderer>();
    StartRoutine(Flash());
}

void MagicRing::Update() { GetTransform().Translate(Vec3{Direction * (Speed * GetTime().DeltaTime()), 0}); }

Routine MagicRing::Flash() {
    for (int i = 0; i < Flashes; ++i) {
        if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetMaterial(SpriteRenderer::SilhouetteMaterial);
        co_await Wait(FlashTime);
        if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetMaterial(SpriteRenderer::DefaultMaterial);
        co_await Wait(FlashTime);
    }
    // Nothing else removes a ring that has flown its course.
    GetEngine().Destroy(GetObject());
}

}  // namespace game
