#pragma once
namespace platform {
class Engine;
}

namespace game {

// Bobbing, falling and path platforms, elevators, jump pads, girders and their vines.
void RegisterPlatformTemplates(platform::Engine& engine);

}  // namespace game
