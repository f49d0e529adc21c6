#pragma once
namespace platform {
class Engine;
}

namespace game {

// Registers every scene builder by its scene name.
void RegisterScenes(platform::Engine& engine);

void BuildSandbox(platform::Engine& engine);
void BuildSandboxNext(platform::Engine& engine);
// The sandbox's camera, tile maps, sprites and text.
void BuildSandboxScenery(platform::Engine& engine);
// The sandbox's UI widgets.
void BuildSandboxUi(platform::Engine& engine);
void BuildControllerArenaScene(platform::Engine& engine);

}  // namespace game
