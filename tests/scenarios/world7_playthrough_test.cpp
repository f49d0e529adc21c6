// World 7, the swamp, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h); the last one leads into
// the eel's arena, level 49. The bonus level 1048 leads back into level 48.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World7PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World7PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World7PlayThrough,
                         ::testing::Values(PlayThrough{7, 43, "world7_level43.txt", "World7", 44, 7, 0},
                                           PlayThrough{7, 44, "world7_level44.txt", "World7", 45, 7, 0},
                                           PlayThrough{7, 45, "world7_level45.txt", "World7", 46, 7, 0},
                                           PlayThrough{7, 46, "world7_level46.txt", "World7", 47, 7, 0},
                                           PlayThrough{7, 47, "world7_level47.txt", "World7", 48, 7, 0},
                                           PlayThrough{7, 48, "world7_level48.txt", "World7", 49, 7, 0},
                                           PlayThrough{7, 1048, "world7_level1048.txt", "World7", 48, 7, 0}),
                         world_playthrough::CaseName);

}  // namespace
