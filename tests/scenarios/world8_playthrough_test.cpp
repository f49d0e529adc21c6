// World 8, the factory, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h); level 55's leads into
// the drone's hall, level 56. The bonus level 1053 leads back into level 53.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World8PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World8PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World8PlayThrough,
                         ::testing::Values(PlayThrough{8, 50, "world8_level50.txt", "World8", 51, 8, 0},
                                           PlayThrough{8, 51, "world8_level51.txt", "World8", 52, 8, 0},
                                           PlayThrough{8, 52, "world8_level52.txt", "World8", 53, 8, 0},
                                           PlayThrough{8, 53, "world8_level53.txt", "World8", 54, 8, 0},
                                           PlayThrough{8, 54, "world8_level54.txt", "World8", 55, 8, 0},
                                           PlayThrough{8, 55, "world8_level55.txt", "World8", 56, 8, 0},
                                           PlayThrough{8, 1053, "world8_level1053.txt", "World8", 53, 8, 0}),
                         world_playthrough::CaseName);

}  // namespace
