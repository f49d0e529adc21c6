#pragma once
// Small pieces the object templates are built from.
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace game {

// A renderer with a sprite of a sheet; a missing sprite is logged (the art tests fail on it).
platform::SpriteRenderer& AddSprite(platform::Object& o, const char* sheet, int frame);
platform::BoxCollider2D& AddBox(platform::Object& o, platform::Vec2 size, platform::Vec2 offset, bool trigger);

}  // namespace game
