#pragma once
// The play input of a world scene: the controller assignment (kept across scene loads) and
// the input that drives the players. World scene builders call this once.
#include "platform/core/engine.h"

namespace game {

void AddPlayInput(platform::Engine& engine);

}  // namespace game
