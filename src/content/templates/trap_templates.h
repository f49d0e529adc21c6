#pragma once
namespace platform {
class Engine;
}

namespace game {

// The machines that hurt (masher, lasers, turret) and the traps (electro-coils and their
// arcs, the stalactite, drips and their splashes, the dissolving block), with their effects.
void RegisterTrapTemplates(platform::Engine& engine);

}  // namespace game
