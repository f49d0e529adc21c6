// World 7, the swamp, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h). Level 45 is not written
// yet, so the last door ends in the "layout not found" return to the start screen.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World7PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World7PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World7PlayThrough,
                         ::testing::Values(PlayThrough{7, 43, "world7_level43.txt", "World7", 44, 7, 0},
                                           PlayThrough{7, 44, "world7_level44.txt", "World7", 0, 7, 1}),
                         world_playthrough::CaseName);

}  // namespace
