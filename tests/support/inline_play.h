#pragma once
// Player one in a world scene built from an inline level (inline_level.h), spawned by its
// door and free to move, with keyboard presses fed to the replay input from the next frame.
//
//   InlinePlay play;
//   ASSERT_TRUE(play.Load(source));
//   play.Press("MoveX 1");
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace game {
class CharacterBehavior;
}

namespace testing_support {

class InlinePlay {
public:
    InlinePlay();   // a fresh run state and engine
    ~InlinePlay();  // the run state back to its defaults

    // Builds the level and steps until player one may move. False with a failure otherwise.
    bool Load(const std::string& source, int world = 1);
    // "MoveX 1", "Jump 0", ...: player 0's action from the next frame on.
    void Press(const std::string& action);

    std::unique_ptr<platform::Engine> engine;
    game::CharacterBehavior* one = nullptr;
};

}  // namespace testing_support
