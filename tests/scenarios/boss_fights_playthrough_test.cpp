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
PlayThrough IntoNextWorld(int world, int level, const std::string& replay) {
    const int next = level + 1;
    const std::string layout = std::string(DEZ_SOURCE_ASSETS) + "/Levels/level" + std::to_string(next) + ".json";
    const std::string scene = "World" + std::to_string(world + 1);
    if (std::filesystem::exists(layout)) return PlayThrough{world, level, replay, scene, next, world + 1, 0, true};
    return PlayThrough{world, level, replay, scene, 0, world + 1, 1, true};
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
                                           IntoNextWorld(3, 21, "world3_level21.txt")),
                         world_playthrough::CaseName);

}  // namespace
