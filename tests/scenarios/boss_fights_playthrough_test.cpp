// Each boss arena as a player meets it: a keyboard replay fights the boss with what a fresh run
// of that world has (shots, jumps, stomps, and the melee from World 2 on), beats it and takes
// the opened arena's forward door into the next world's first level (world_playthrough.h).
#include <filesystem>
#include <string>

#include "game/run/global_variables.h"
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

// The arena's forward door leads into the next world's first level; while that level is not
// written the run says so once and goes back to the start screen.
PlayThrough IntoNextWorld(int world, int level, const std::string& replay, int maxSeconds = 90) {
    const int next = level + 1;
    const std::string layout = std::string(DEZ_SOURCE_ASSETS) + "/Levels/level" + std::to_string(next) + ".json";
    const std::string scene = "World" + std::to_string(world + 1);
    if (std::filesystem::exists(layout)) return PlayThrough{world, level, replay, scene, next, world + 1, 0, true, maxSeconds};
    return PlayThrough{world, level, replay, scene, 0, world + 1, 1, true, maxSeconds};
}

class BossFightPlayThrough : public world_playthrough::WorldPlayThrough {
protected:
    void SetUp() override {
        WorldPlayThrough::SetUp();
        // World 1's boss leaves the melee part behind: every later world is played with it.
        game::GlobalVariables::CanMelee = GetParam().world > 1;
    }
};

TEST_P(BossFightPlayThrough, ReplayBeatsTheBossAndTakesTheForwardDoor) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Arenas, BossFightPlayThrough,
                         ::testing::Values(IntoNextWorld(1, 7, "world1_level7.txt"),
                                           IntoNextWorld(3, 21, "world3_level21.txt"),
                                           IntoNextWorld(4, 28, "world4_level28.txt"),
                                           IntoNextWorld(5, 35, "world5_level35.txt"),
                                           // eight hurts, each followed by a brood of babies
                                           IntoNextWorld(6, 42, "world6_level42.txt", 120),
                                           IntoNextWorld(7, 49, "world7_level49.txt"),
                                           IntoNextWorld(8, 56, "world8_level56.txt"),
                                           IntoNextWorld(9, 63, "world9_level63.txt"),
                                           // the last arena: its forward door leads to the ending story
                                           PlayThrough{10, 70, "world10_level70.txt", "EndStory", 0, 10, 0, true}),
                         world_playthrough::CaseName);

}  // namespace
