// World 5's first level as a player meets it, walked by its keyboard replay from the backward
// door over the pits of lava and their fireballs and past the bats to the forward door
// (world_playthrough.h), into the world's second level once it is written.
#include "world_playthrough.h"

#include <filesystem>
#include <string>

namespace {

using world_playthrough::PlayThrough;

// The forward door leads into the world's second level; while that level is not written the
// run says so once and goes back to the start screen.
PlayThrough IntoTheNextLevel() {
    if (std::filesystem::exists(std::string(DEZ_SOURCE_ASSETS) + "/Levels/level30.json"))
        return PlayThrough{5, 29, "world5_level29.txt", "World5", 30, 5, 0};
    return PlayThrough{5, 29, "world5_level29.txt", "World5", 0, 5, 1};
}

class World5Level29PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World5Level29PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(FirstLevel, World5Level29PlayThrough,
                         ::testing::Values(IntoTheNextLevel()),
                         world_playthrough::CaseName);

}  // namespace
