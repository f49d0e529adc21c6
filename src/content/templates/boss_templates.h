#pragma once
namespace platform {
class Engine;
}

namespace game {

// The bosses, their arena walls, wall openers and the spikes they raise.
void RegisterBossTemplates(platform::Engine& engine);

}  // namespace game
