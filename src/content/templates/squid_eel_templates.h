#pragma once
namespace platform {
class Engine;
}

namespace game {

// The squid and the eel of the flooded arenas, the squid's brood, ink and bubble and the
// eel's electric balls.
void RegisterSquidEelTemplates(platform::Engine& engine);

}  // namespace game
