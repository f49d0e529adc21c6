#pragma once
namespace platform {
class Engine;
}

namespace game {

// "OpeningStory", "EndStory" and "EndCredits".
void RegisterStoryScenes(platform::Engine& engine);

void BuildOpeningStory(platform::Engine& engine);
void BuildEndStory(platform::Engine& engine);
void BuildEndCredits(platform::Engine& engine);

}  // namespace game
