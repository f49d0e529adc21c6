// World 6, the jungle, as a player meets it: each level walked by its keyboard replay from the
// door the players arrive at to its forward door (world_playthrough.h); level 41's door leads into
// the squid's arena.
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World6PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World6PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World6PlayThrough,
                         ::testing::Values(PlayThrough{6, 36, "world6_level36.txt", "World6", 37, 6, 0},
                                           PlayThrough{6, 37, "world6_level37.txt", "World6", 38, 6, 0},
                                           PlayThrough{6, 38, "world6_level38.txt", "World6", 39, 6, 0},
                                           PlayThrough{6, 39, "world6_level39.txt", "World6", 40, 6, 0},
                                           PlayThrough{6, 40, "world6_level40.txt", "World6", 41, 6, 0},
                                           PlayThrough{6, 41, "world6_level41.txt", "World6", 42, 6, 0},
                                           PlayThrough{6, 1041, "world6_level1041.txt", "World6", 41, 6, 0}),
                         world_playthrough::CaseName);

}  // namespace
