#pragma once
namespace platform {
class Engine;
}

namespace game {

// World 4's cave creatures: the surface crawler, the chaser that runs at a player it sees,
// the pup that follows Dez and the mite that runs round the inside of its chamber.
void RegisterCrawlerTemplates(platform::Engine& engine);

}  // namespace game
