#pragma once
namespace platform {
class Engine;
}

namespace game {

// The hint owls ("Hints/<Topic>"): one friendly owl per thing a level shows for the first
// time, saying its lines to player one when he comes near.
void RegisterHintTemplates(platform::Engine& engine);

}  // namespace game
