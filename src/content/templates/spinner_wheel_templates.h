#pragma once
namespace platform {
class Engine;
}

namespace game {

// The spinner of World 3's arena and the wheel of World 5's.
void RegisterSpinnerWheelTemplates(platform::Engine& engine);

}  // namespace game
