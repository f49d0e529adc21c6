#pragma once
// The holder of a scrolling weather layer (rain, snow): a tiled background that scrolls in
// its own renderer. Scenes toggle its scroll flag; it moves and draws nothing itself.
#include "level_objects/scenery/tiled_sprite_renderer.h"
#include "platform/core/engine.h"

namespace game {

class Weather : public platform::Component {
public:
    float HorizontalScrollSpeed = 0;
    float VerticalScrollSpeed = 0;
    bool scroll = true;
    platform::Ref<TiledSpriteRenderer> _renderer;

    void Awake() override;
    void DoActivateTrigger() { scroll = !scroll; }
};

}  // namespace game
