#pragma once
namespace platform {
class Engine;
}

namespace game {

// Scenery the layouts place ("Environment/Torch", "Environment/BackgroundTree",
// "Environment/PineTree", "Environment/Herb", "Environment/Rock", "Environment/Gear"), the
// breakable bubble and its remains ("Obstacles/Bubble", "Obstacles/BubbleStump",
// "Obstacles/BubbleCap"), the long one-way platform drawn as one tiled sprite
// ("World1/LongPlatform"), and the effects that remove themselves ("FX/AphidBeam",
// "FX/Smoke", "FX/Spark", "FX/Bubbles").
void RegisterSceneryTemplates(platform::Engine& engine);

}  // namespace game
