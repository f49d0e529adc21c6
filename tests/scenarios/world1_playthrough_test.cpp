// World 1 as a player meets it, each level (the bonus level too) walked by its keyboard replay
// from the door the players arrive at to its forward door (world_playthrough.h).
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World1PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World1PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World1PlayThrough,
                         ::testing::Values(PlayThrough{1, 1, "world1_level1.txt", "World1", 2, 1, 0},
                                           PlayThrough{1, 2, "world1_level2.txt", "World1", 3, 1, 0},
                                           PlayThrough{1, 1002, "world1_level1002.txt", "World1", 2, 1, 0},
                                           PlayThrough{1, 3, "world1_level3.txt", "World1", 4, 1, 0},
                                           PlayThrough{1, 4, "world1_level4.txt", "World1", 5, 1, 0},
                                           PlayThrough{1, 5, "world1_level5.txt", "World1", 6, 1, 0},
                                           PlayThrough{1, 6, "world1_level6.txt", "World1", 7, 1, 0}),
                         world_playthrough::CaseName);

}  // namespace
