#pragma once
namespace platform {
class Engine;
}

namespace game {

// "World1" ... "World10": the level builder's scenes, one per world.
void RegisterWorldScenes(platform::Engine& engine);
void BuildWorld(platform::Engine& engine, int world);
// Sets the run up so that the next load of world `world` builds layout `levelNumber` (a
// bonus level too: 1000 above its level), as a player arriving by its backward door would
// find it. False, changing nothing, when the world has no such level. For developers
// (`dez --level`) and the play-through tests.
bool StartInLevel(int world, int levelNumber);

}  // namespace game
