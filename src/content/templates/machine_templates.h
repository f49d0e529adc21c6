#pragma once
namespace platform {
class Engine;
}

namespace game {

// The power network (plugs, fuses, cable pieces and the plug prompts) and the machines on
// it that are not traps: the sliding door and the zapper.
void RegisterMachineTemplates(platform::Engine& engine);

}  // namespace game
