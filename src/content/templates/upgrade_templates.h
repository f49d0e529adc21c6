#pragma once
namespace platform {
class Engine;
}

namespace game {

// Upgrade parts, health packs, weapon and slow-motion pickups, bonus blocks, the hidden-area
// covers of the parts' nooks, and their effects.
void RegisterUpgradeTemplates(platform::Engine& engine);

}  // namespace game
