#pragma once
// The two playable characters: "PlayableCharacters/Dez" (player one) and
// "PlayableCharacters/Rorez" (player two).
namespace platform {
class Engine;
}

namespace game {

void RegisterPlayerTemplates(platform::Engine& engine);

}  // namespace game
