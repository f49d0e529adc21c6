#pragma once
namespace platform {
class Engine;
}

namespace game {

// The doors, special details, backgrounds, kill zone and the stand-ins for the objects that
// the level layouts place.
void RegisterLevelTemplates(platform::Engine& engine);

}  // namespace game
