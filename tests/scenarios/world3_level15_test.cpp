// World 3's first level as a player meets it, walked by its keyboard replay from the backward
// door past the lunar, the selenites, the guards, the alarm bot, the pool and the wheel rider
// to the forward door (world_playthrough.h). The world's second level is not written yet, so
// the run ends in the one "layout not found" line and the way back to the start screen. On the
// way the replay opens the nook of the world's upgrade part, which the lunar beside it learns.
#include "world_playthrough.h"

#include <filesystem>
#include <string>

#include <fstream>
#include <sstream>

#include "content/scenes/world_scenes.h"
#include "enemies/creatures/lunar.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/input/input_manager.h"
#include "support/test_engine.h"

namespace {

using game::GlobalVariables;
using game::LevelVariables;
using game::Lunar;

using world_playthrough::PlayThrough;

// The forward door leads into the world's second level; while that level is not written the
// run says so once and goes back to the start screen.
PlayThrough IntoTheNextLevel() {
    if (std::filesystem::exists(std::string(DEZ_SOURCE_ASSETS) + "/Levels/level16.json"))
        return PlayThrough{3, 15, "world3_level15.txt", "World3", 16, 3, 0};
    return PlayThrough{3, 15, "world3_level15.txt", "World3", 0, 3, 1};
}

class World3Level15PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World3Level15PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(FirstLevel, World3Level15PlayThrough,
                         ::testing::Values(IntoTheNextLevel()),
                         world_playthrough::CaseName);

std::string Replay(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/replays/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The replay takes the world's upgrade part from behind its cover: the lunar beside the nook
// learns of it, so a player coming back hears its secret line.
TEST(World3Level15, OpeningTheNookTellsTheLunarBesideIt) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    ASSERT_TRUE(game::StartInLevel(3, 15));
    auto engine = testing_support::MakeEngine();
    ASSERT_TRUE(engine->Service<platform::InputManager>().LoadReplay(Replay("world3_level15.txt"), "world3_level15.txt"));
    engine->LoadScene("World3");
    testing_support::Step(*engine, 4);
    Lunar* lunar = engine->FindObjectOfType<Lunar>();
    ASSERT_NE(lunar, nullptr);
    EXPECT_FALSE(lunar->SecretFound);
    for (int i = 0; i < 60 * 5 && !LevelVariables::partFound; ++i) testing_support::Step(*engine);
    EXPECT_TRUE(LevelVariables::partFound);
    EXPECT_TRUE(lunar->SecretFound);
    GlobalVariables::ResetToDefaults();
}

}  // namespace
