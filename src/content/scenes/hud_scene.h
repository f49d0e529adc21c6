#pragma once
namespace platform {
class Engine;
}

namespace game {

class GUIManager;

// The world HUD on its own canvas: health bars top left, the gem gauge and the special-gem
// meter top right, the chat bar above the top edge, the cinema bars, the pause screen with
// its three-entry menu, player two's notice and the fader. Everything is anchored to an edge
// or a corner, so 16:9 and 4:3 screens both show it whole.
GUIManager& BuildHud(platform::Engine& engine);

}  // namespace game
