#pragma once
// The parallax backdrops of the world scenes, drawn in code: one sheet per world,
// "Backdrops/world_" + number, frame 0 the far ridge and frame 1 the near hills.
namespace platform {
class Engine;
}

namespace game {

void RegisterBackdropArt(platform::Engine& engine);

}  // namespace game
