#pragma once
namespace platform {
class Engine;
}

namespace game {

// The crawler boss of the crystal caves and the temple's beetle with its pillars.
void RegisterCrawlerBeetleTemplates(platform::Engine& engine);

}  // namespace game
