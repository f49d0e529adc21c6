// World 1's first level played on a phone: a replay of pointer lines only (a finger on the
// pad's right arrow, another tapping the jump button) walks Dez to the forward door.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/game_manager.h"
#include "game/level/gateway.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/input/input_manager.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Gives an empty string when the file cannot be opened, which the test's first assertion turns
// into a failure.
std::string ReadReplay(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/replays/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(TouchPlayThrough, PointerLinesAloneTakeDezThroughLevelOnesForwardDoor) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    const std::string replay = ReadReplay("world1_level1_touch.txt");
    ASSERT_FALSE(replay.empty());
    std::istringstream lines(replay);
    // Blank lines and lines starting with # are skipped; any other line must hold the word pointer
    // between spaces, so a key press slipped into the replay fails here.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') {
            EXPECT_NE(line.find(" pointer "), std::string::npos) << line;
        }

    auto engine = MakeEngine();
    engine->MutableConfig().touch = true;
    auto& input = engine->Service<InputManager>();
    ASSERT_TRUE(input.TouchMode());
    ASSERT_TRUE(input.LoadReplay(replay, "world1_level1_touch.txt"));
    engine->LoadScene("World1");

    bool forward = false;
    // At most 1800 steps, 30 seconds at 60 a second. The gateways are checked after every step,
    // and only a transporting one that faces forwards ends the loop, so leaving by a backward door
    // does not count.
    for (int frame = 0; frame < 60 * 30 && !forward; ++frame) {
        Step(*engine);
        for (Gateway* g : engine->FindObjectsOfType<Gateway>())
            if (g->transporting && g->Direction == DirectionEnum::Forwards) forward = true;
    }
    ASSERT_TRUE(forward) << "Dez never reached the forward door";
    // Up to 240 more steps for the scene change. The grid is looked up afresh each time, as the
    // change may replace it, and the wait ends early once level 2 has both its grid and a player.
    for (int i = 0; i < 240; ++i) {
        Step(*engine);
        auto* grid = engine->FindObjectOfType<PickerTileMap>();
        if (grid && grid->LevelNumber == 2 && GameManager::Instance(*engine).Player) break;
    }
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LevelNumber, 2);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    GlobalVariables::ResetToDefaults();
}

}  // namespace
