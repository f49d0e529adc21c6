#pragma once
namespace platform {
class Engine;
}

namespace game {

// "StartScreen" (the title), "MainMenu" (menu bar, save slots, options and the other
// panels) and "LevelSelector" (a developer's buttons for every level and scene).
void RegisterFrontEndScenes(platform::Engine& engine);
void BuildStartScreen(platform::Engine& engine);
void BuildMainMenu(platform::Engine& engine);
void BuildLevelSelector(platform::Engine& engine);

}  // namespace game
