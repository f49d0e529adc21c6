// World 3, the ice world, as a player meets it: each level walked by its keyboard replay from
// the door the players arrive at to its forward door (world_playthrough.h). The last level
// before the arena leads into it.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World3PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World3PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World3PlayThrough,
                         ::testing::Values(PlayThrough{3, 16, "world3_level16.txt", "World3", 17, 3, 0},
                                           PlayThrough{3, 17, "world3_level17.txt", "World3", 18, 3, 0},
                                           PlayThrough{3, 18, "world3_level18.txt", "World3", 19, 3, 0},
                                           PlayThrough{3, 19, "world3_level19.txt", "World3", 20, 3, 0},
                                           PlayThrough{3, 20, "world3_level20.txt", "World3", 21, 3, 0},
                                           PlayThrough{3, 1020, "world3_level1020.txt", "World3", 20, 3, 0}),
                         world_playthrough::CaseName);

}  // namespace
