#pragma once
// Placeholder art drawn in code and registered as sprite sheets by path: the ten world tile
// sheets, "details", "backgrounds", "objects", "digits", "HUD", "small_details", "lights",
// "doors", and pixel-grid sheets for "characters", "items", "machines" and "enemies".
// Every cell carries its index in digits, so a wrong frame shows at a glance.
namespace platform {
class Engine;
}

namespace game {

void RegisterPlaceholderArt(platform::Engine& engine);

}  // namespace game
