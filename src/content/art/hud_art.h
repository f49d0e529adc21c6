#pragma once
// The HUD's sheets: "HUD" (the health frames for capacities 5 to 9) and "small_details"
// (outlined cells, with the health segments at 48, empty, and 49, full), "portraits" (the
// chat bar's speaker) and "buttons" with the talk prompt's template "GUI/ButtonY".
namespace platform {
class Engine;
}

namespace game {

void RegisterHudArt(platform::Engine& engine);

}  // namespace game
