#pragma once
// The chat bar's speaker ("portraits") and the talk prompt ("buttons", with its template
// "GUI/ButtonY"), drawn in code. The health bar's sheets "HUD" and "small_details" are
// drawn in assets/art.
namespace platform {
class Engine;
}

namespace game {

void RegisterHudArt(platform::Engine& engine);

}  // namespace game
