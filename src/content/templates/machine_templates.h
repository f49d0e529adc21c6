#pragma once
namespace platform {
class Engine;
}

namespace game {

// The power network (plugs, fuses, cable pieces and the plug prompts) and the machines on
// it that are not traps: the sliding door, the zapper and the critter cage.
void RegisterMachineTemplates(platform::Engine& engine);

}  // namespace game
