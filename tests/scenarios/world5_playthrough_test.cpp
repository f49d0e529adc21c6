// World 5, the volcano, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h); level 34's door leads
// into the wheel's arena, the bonus level's back into level 32.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World5PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World5PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World5PlayThrough,
                         ::testing::Values(PlayThrough{5, 30, "world5_level30.txt", "World5", 31, 5, 0},
                                           PlayThrough{5, 31, "world5_level31.txt", "World5", 32, 5, 0},
                                           PlayThrough{5, 32, "world5_level32.txt", "World5", 33, 5, 0},
                                           PlayThrough{5, 33, "world5_level33.txt", "World5", 34, 5, 0},
                                           PlayThrough{5, 34, "world5_level34.txt", "World5", 35, 5, 0},
                                           PlayThrough{5, 1032, "world5_level1032.txt", "World5", 32, 5, 0}),
                         world_playthrough::CaseName);

}  // namespace
