#pragma once
// The HUD's sheets: "HUD" (the health frames for capacities 5 to 9) and "small_details"
// (numbered cells, with the health segments at 48, empty, and 49, full).
namespace platform {
class Engine;
}

namespace game {

void RegisterHudArt(platform::Engine& engine);

}  // namespace game
