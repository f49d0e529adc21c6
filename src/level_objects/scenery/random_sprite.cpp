/*
 * Gives an object one randomly chosen sprite at start, or logs a warning and leaves its sprite
 * unchanged.
 */
#include "level_objects/scenery/random_sprite.h"

#include "platform/render/sprite_renderer.h"

namespace game {

using namespace platform;

void RandomSprite::Start() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (SpriteCollection.empty() || !renderer) {
        GetLog().Info("Warning: RandomSprite on " + GetObject().Name() + " has no sprites to pick from");
        return;
    }
    // The check above rules out -1 here; three sprites give last = 2.
    int last = static_cast<int>(SpriteCollection.size()) - 1;
    renderer->SetSprite(SpriteCollection[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, last))]);
}

}  // namespace game
