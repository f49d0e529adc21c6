#pragma once
namespace platform {
class Engine;
}

namespace game {

// "World1" ... "World10": the level builder's scenes, one per world.
void RegisterWorldScenes(platform::Engine& engine);
void BuildWorld(platform::Engine& engine, int world);

}  // namespace game
