#pragma once
// Spawning the short-lived effects of pickups, shots and traps: made at a place and gone
// after the length of their animation.
#include <string_view>

#include "platform/core/engine.h"

namespace game {

// The effect from its template, destroyed after its animator's current state (at the end of
// the frame when it has none). Empty, with the warning line, when the template is missing.
platform::Object* SpawnEffect(platform::Engine& engine, std::string_view templatePath, platform::Vec3 position,
                              float rotationZ, platform::Object* parent = nullptr);
// Destroys an object after its animator's current state.
void DestroyAfterAnimation(platform::Object& object);

}  // namespace game
