#pragma once
// The players' animator controller: one state per pose the character's behaviour drives
// (idle, run, jump, fall, spin, swim, crouch, look up, hurt, "AvaDeath", melee charge,
// hover), their frames taken by name from the "characters" sheet ("dez_run_0", ...), and
// the parameters the behaviour writes.
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace platform {
class Engine;
}

namespace game {

struct PlayerAnimationState {
    const char* state;     // the animator state
    const char* frames;    // frame names are <who>_<frames> or <who>_<frames>_<n>
    float framesPerSecond;
    bool loop;
};

// Every state, highest priority first.
const std::vector<PlayerAnimationState>& PlayerAnimationStates();
// `who` is the frame-name prefix, "dez" or "rorez". Frames missing from the sheet leave a
// state without frames (the sprite stays as it was).
platform::AnimatorControllerPtr MakePlayerAnimator(platform::Engine& engine, std::string_view who);

}  // namespace game
