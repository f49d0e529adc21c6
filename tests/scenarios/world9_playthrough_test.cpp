// World 9, the candy world, as a player meets it: each level walked by its keyboard replay from
// the door the players arrive at to its forward door (world_playthrough.h). Level 62's
// forward door leads into the drill's hall; the bonus level 1062 leads back into level 62.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World9PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World9PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World9PlayThrough,
                         ::testing::Values(PlayThrough{9, 57, "world9_level57.txt", "World9", 58, 9, 0},
                                           PlayThrough{9, 58, "world9_level58.txt", "World9", 59, 9, 0},
                                           PlayThrough{9, 59, "world9_level59.txt", "World9", 60, 9, 0},
                                           PlayThrough{9, 60, "world9_level60.txt", "World9", 61, 9, 0},
                                           PlayThrough{9, 61, "world9_level61.txt", "World9", 62, 9, 0},
                                           PlayThrough{9, 62, "world9_level62.txt", "World9", 63, 9, 0},
                                           PlayThrough{9, 1062, "world9_level1062.txt", "World9", 62, 9, 0}),
                         world_playthrough::CaseName);

}  // namespace
