#pragma once
namespace platform {
class Engine;
}

namespace game {

// The named creatures of land, air and water ("Creatures/..."): the guard in its three looks,
// the alarm bot, the shielded selenite, the wheel rider, the hint-giving lunar, the lava
// fireball and its splash, the moth, the bat, the octopus and its egg, and the eel; and the
// lava they live over.
void RegisterCreatureTemplates(platform::Engine& engine);

}  // namespace game
