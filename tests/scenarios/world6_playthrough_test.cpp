// World 6, the jungle, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h). Level 38 is not written
// yet, so the last door ends in the "layout not found" return to the start screen.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World6PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World6PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World6PlayThrough,
                         ::testing::Values(PlayThrough{6, 36, "world6_level36.txt", "World6", 37, 6, 0},
                                           PlayThrough{6, 37, "world6_level37.txt", "World6", 0, 6, 1}),
                         world_playthrough::CaseName);

}  // namespace
