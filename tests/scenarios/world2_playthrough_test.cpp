// World 2 as a player meets it, each level walked by its keyboard replay from the door the
// players arrive at to its forward door (world_playthrough.h).
#include <filesystem>
#include <string>

#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

// The arena's forward door leads into World 3's first level; while that level is not written
// the run says so once and goes back to the start screen.
PlayThrough IntoWorld3() {
    if (std::filesystem::exists(std::string(DEZ_SOURCE_ASSETS) + "/Levels/level15.json"))
        return PlayThrough{2, 14, "world2_level14.txt", "World3", 15, 3, 0};
    return PlayThrough{2, 14, "world2_level14.txt", "World3", 0, 3, 1};
}

class World2PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World2PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World2PlayThrough,
                         ::testing::Values(PlayThrough{2, 8, "world2_level8.txt", "World2", 9, 2, 0},
                                           PlayThrough{2, 9, "world2_level9.txt", "World2", 10, 2, 0},
                                           PlayThrough{2, 10, "world2_level10.txt", "World2", 11, 2, 0},
                                           PlayThrough{2, 11, "world2_level11.txt", "World2", 12, 2, 0},
                                           PlayThrough{2, 1011, "world2_level1011.txt", "World2", 11, 2, 0},
                                           PlayThrough{2, 12, "world2_level12.txt", "World2", 13, 2, 0},
                                           PlayThrough{2, 13, "world2_level13.txt", "World2", 14, 2, 0},
                                           IntoWorld3()),
                         world_playthrough::CaseName);

}  // namespace
