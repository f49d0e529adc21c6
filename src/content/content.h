#pragma once
// Everything an editor would have authored: scenes, object templates, placeholder art and
// sounds. RegisterContent makes all of it known to an engine.
namespace platform {
class Engine;
}

namespace game {

void RegisterContent(platform::Engine& engine);

}  // namespace game
