#pragma once
namespace platform {
class Engine;
}

namespace game {

// Gems, mini gems, shards, health bubbles and the boss's gems ("Items/..."), and the effects
// they spawn ("FX/Sparkle", "FX/MagicRing", "FX/GemPickup").
void RegisterPickupTemplates(platform::Engine& engine);

}  // namespace game
