#pragma once
namespace platform {
class Engine;
}

namespace game {

// World 1's enemies (the walking guard, a flier, a wall climber, a shooter), their shot, the
// guard's remains and the bursts and smoke of their hurts and deaths.
void RegisterEnemyTemplates(platform::Engine& engine);

}  // namespace game
