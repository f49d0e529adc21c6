/*
 * Loads an inline level and waits for a player one that can move. The run state is global, so it
 * is reset before the engine is made and again on destruction.
 */
#include "support/inline_play.h"

#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/input/input_manager.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

namespace testing_support {

InlinePlay::InlinePlay() {
    game::GlobalVariables::ResetToDefaults();
    game::LevelVariables::Reset();
    engine = MakeEngine();
}

InlinePlay::~InlinePlay() { game::GlobalVariables::ResetToDefaults(); }

bool InlinePlay::Load(const std::string& source, int world) {
    if (!LoadInlineLevel(*engine, source, world)) return false;
    game::GameManager& manager = game::GameManager::Instance(*engine);
    // Gives up after 300 frames, 5 seconds of game time, so a level that spawns no player fails
    // the checks below instead of hanging.
    for (int frame = 0; frame < 300 && !(manager.Player && manager.CanMove); ++frame) Step(*engine);
    Step(*engine, 30);  // out of the door's way
    one = manager.Player.Get();
    EXPECT_NE(one, nullptr) << "no player spawned";
    EXPECT_TRUE(manager.CanMove) << "player one never released";
    return one && manager.CanMove;
}

void InlinePlay::Press(const std::string& action) {
    engine->Service<platform::InputManager>().LoadReplay("0 0 " + action + "\n");
}

}  // namespace testing_support
