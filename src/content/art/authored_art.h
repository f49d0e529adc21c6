#pragma once
// The game's drawn art: every "*.art" source under assets/art/ becomes the sprite sheet of
// the same path ("assets/art/Tiles/world_1.art" is "Tiles/world_1"), read when first asked
// for. Sources in assets/art/parts/ are only included by others. Registered after the
// placeholder art, so a drawn sheet replaces the placeholder of the same name.
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace game {

void RegisterAuthoredArt(platform::Engine& engine);
// The sheet paths of the sources found, sorted.
std::vector<std::string> AuthoredSheetPaths(const platform::Engine& engine);

}  // namespace game
