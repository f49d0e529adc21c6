/*
 * Uncovers a nook once, on the first entry of a player. The trigger sets its flag, then plays the
 * sound, fades the cover and looks for a Lunar.
 */
#include "level_objects/volumes/hidden_area.h"

#include "enemies/creatures/lunar.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void HiddenArea::OnTriggerEnter2D(Collider2D& other) {
    if (triggered || !other.GetObject().GetComponent<CharacterBehavior>()) return;
    triggered = true;
    // 1.
    if (FadeSfx) SoundManager::Instance(GetEngine()).PlaySound(FadeSfx, GetTransform().Position(), false, 1);
    // 2.
    for (Object* child : GetObject().Children()) {
        auto* sprite = child->GetComponent<SpriteRenderer>();
        if (!sprite) continue;
        sprite->SetMaterial(SpriteRenderer::SilhouetteMaterial);
        // Each child gets its own routine, so all of them fade at the same time.
        StartRoutine(BriskTools::FadeSprite(sprite, FadeDuration, {1, 1, 1, 0}));
    }
    // 3.
    const RaycastHit2D hit = PhysicsWorld::Of(GetEngine()).CircleCast(
        GetTransform().Position().xy(), SecretRadius, {1, 0}, SecretRadius, Layers::Bit(Layers::Enemies));
    // The cast yields one hit, so only that enemy is checked. Its circle sweeps to the right, from
    // 12 units left of the centre to 24 right of it.
    if (Object* found = hit.GetObject())
        if (auto* lunar = found->GetComponent<Lunar>()) lunar->SecretFound = true;
}

}  // namespace game
