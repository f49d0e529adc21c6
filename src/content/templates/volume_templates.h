#pragma once
namespace platform {
class Engine;
}

namespace game {

// Water, waterfalls and their splashes, quicksand, ice and flower spores, ice buds, ladders
// and teleporters.
void RegisterVolumeTemplates(platform::Engine& engine);

}  // namespace game
