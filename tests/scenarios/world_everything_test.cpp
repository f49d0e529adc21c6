// Each world played in one run, by one replay in sections (world_playthrough.h), from its first
// level to the door out of its last, bonus level included: the run takes every special gem of
// the world and its upgrade part, so each of them can be reached.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "world_playthrough.h"

namespace {

using game::GlobalVariables;
using game::LevelVariables;

struct WorldCase {
    int world;
    std::string replay;
    std::vector<int> levels;  // the levels built, in play order
    int partLevel;            // the level that holds the world's upgrade part
};

void PrintTo(const WorldCase& c, std::ostream* os) { *os << "world " << c.world << " (" << c.replay << ")"; }

class WorldEverything : public ::testing::TestWithParam<WorldCase> {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
};

TEST_P(WorldEverything, OneRunTakesEverySpecialGemAndTheUpgradePart) {
    const WorldCase& c = GetParam();
    world_playthrough::WorldRun run;
    world_playthrough::PlayTheWorldInOneRun(c.world, c.levels.front(), c.replay, run);
    EXPECT_EQ(run.levels, c.levels);
    int held = 0;
    for (const auto& [level, count] : run.specialGems) {
        held += count;
        EXPECT_EQ(static_cast<int>(run.specialsTaken[level].size()), count) << "special gems taken in level " << level;
    }
    EXPECT_GT(held, 0);
    EXPECT_EQ(run.partsFoundIn, std::set<int>{c.partLevel});
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldEverything,
                         ::testing::Values(WorldCase{1, "world1_everything.txt", {1, 2, 1002, 2, 3, 4, 5, 6}, 4},
                                           WorldCase{2, "world2_everything.txt", {8, 9, 10, 11, 1011, 11, 12, 13, 14}, 12},
                                           WorldCase{3, "world3_everything.txt", {15, 16, 17, 18, 19, 20, 1020, 20}, 17},
                                           WorldCase{4, "world4_everything.txt", {22, 23, 24, 25, 26, 1026, 26, 27}, 23},
                                           WorldCase{5, "world5_everything.txt", {29, 30, 31, 32, 1032, 32, 33, 34}, 30},
                                           WorldCase{6, "world6_everything.txt", {36, 37, 38, 39, 40, 41, 1041, 41}, 37},
                                           WorldCase{7, "world7_everything.txt", {43, 44, 45, 46, 47, 48, 1048, 48}, 44},
                                           WorldCase{8, "world8_everything.txt", {50, 51, 52, 53, 1053, 53, 54, 55}, 52},
                                           WorldCase{9, "world9_everything.txt", {57, 58, 59, 60, 61, 62, 1062, 62}, 58},
                                           WorldCase{10, "world10_everything.txt", {64, 65, 66, 67, 68, 1068, 68, 69}, 65}),
                         [](const ::testing::TestParamInfo<WorldCase>& info) { return "World" + std::to_string(info.param.world); });

}  // namespace
