// World 4's middle levels as a player meets them, each walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h).
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World4MiddlePlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World4MiddlePlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World4MiddlePlayThrough,
                         ::testing::Values(PlayThrough{4, 23, "world4_level23.txt", "World4", 24, 4, 0},
                                           PlayThrough{4, 24, "world4_level24.txt", "World4", 25, 4, 0},
                                           PlayThrough{4, 25, "world4_level25.txt", "World4", 26, 4, 0},
                                           PlayThrough{4, 26, "world4_level26.txt", "World4", 27, 4, 0},
                                           PlayThrough{4, 27, "world4_level27.txt", "World4", 28, 4, 0},
                                           // The bonus level, from its arrival door back to level 26.
                                           PlayThrough{4, 1026, "world4_level1026.txt", "World4", 26, 4, 0}),
                         world_playthrough::CaseName);

}  // namespace
