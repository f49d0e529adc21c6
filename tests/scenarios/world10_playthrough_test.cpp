// World 10, the temple, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h); level 69's door leads into
// the beetle's arena, 70, and the bonus level 1068 back to level 68.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World10PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World10PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World10PlayThrough,
                         ::testing::Values(PlayThrough{10, 64, "world10_level64.txt", "World10", 65, 10, 0},
                                           PlayThrough{10, 65, "world10_level65.txt", "World10", 66, 10, 0},
                                           PlayThrough{10, 66, "world10_level66.txt", "World10", 67, 10, 0},
                                           PlayThrough{10, 67, "world10_level67.txt", "World10", 68, 10, 0},
                                           PlayThrough{10, 68, "world10_level68.txt", "World10", 69, 10, 0},
                                           PlayThrough{10, 69, "world10_level69.txt", "World10", 70, 10, 0},
                                           PlayThrough{10, 1068, "world10_level1068.txt", "World10", 68, 10, 0}),
                         world_playthrough::CaseName);

}  // namespace
