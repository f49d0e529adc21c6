#pragma once
// Placeholder until the render module lands.
#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    bool FlipX = false;
    bool FlipY = false;
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }

private:
    SpritePtr _sprite;
};

}  // namespace platform
