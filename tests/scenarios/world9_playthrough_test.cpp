// World 9, the candy world, as a player meets it: each level walked by its keyboard replay from
// the door the players arrive at to its forward door (world_playthrough.h). Level 59 is not
// written yet, so the last door ends in the "layout not found" return to the start screen.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World9PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World9PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World9PlayThrough,
                         ::testing::Values(PlayThrough{9, 57, "world9_level57.txt", "World9", 58, 9, 0},
                                           PlayThrough{9, 58, "world9_level58.txt", "World9", 0, 9, 1}),
                         world_playthrough::CaseName);

}  // namespace
