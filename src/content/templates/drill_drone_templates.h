#pragma once
namespace platform {
class Engine;
}

namespace game {

// The drill with its rotating base and four weak points, and the drone with its gun.
void RegisterDrillDroneTemplates(platform::Engine& engine);

}  // namespace game
