// World 3's first level as a player meets it, walked by its keyboard replay from the backward
// door past the lunar, the selenites, the guards, the alarm bot, the pool and the wheel rider
// to the forward door (world_playthrough.h). The world's second level is not written yet, so
// the run ends in the one "layout not found" line and the way back to the start screen.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World3PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World3PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World3PlayThrough,
                         ::testing::Values(PlayThrough{3, 15, "world3_level15.txt", "World3", 0, 3, 1}),
                         world_playthrough::CaseName);

}  // namespace
