// World 5's first level as a player meets it, walked by its keyboard replay from the backward
// door over the pits of lava and their fireballs and past the bats to the forward door
// (world_playthrough.h). The world's second level is not written yet, so
// the run ends in the one "layout not found" line and the way back to the start screen.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World5PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World5PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World5PlayThrough,
                         ::testing::Values(PlayThrough{5, 29, "world5_level29.txt", "World5", 0, 5, 1}),
                         world_playthrough::CaseName);

}  // namespace
