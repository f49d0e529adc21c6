// World 4's first level, the crystal caves: its crawlers cling to the surfaces they were
// placed by, and its keyboard replay walks it from the backward door to the forward door.
// Its door leads into level 23 (world_playthrough.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "content/scenes/world_scenes.h"
#include "enemies/ai/ai_omni_walk.h"
#include "enemies/creatures/ai_follower.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "support/test_engine.h"
#include "world_playthrough.h"

namespace {

using world_playthrough::PlayThrough;

class World4PlayThrough : public world_playthrough::WorldPlayThrough {};

TEST_P(World4PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    world_playthrough::PlayToTheForwardDoor(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, World4PlayThrough,
                         ::testing::Values(PlayThrough{4, 22, "world4_level22.txt", "World4", 23, 4, 0}),
                         world_playthrough::CaseName);

// The door respawns the players (and the crawlers with them) as the crawlers attach.
TEST_F(World4PlayThrough, ItsCrawlersClingToTheSurfacesTheyWerePlacedBy) {
    ASSERT_TRUE(game::StartInLevel(4, 22));
    auto engine = testing_support::MakeEngine();
    engine->LoadScene("World4");
    testing_support::Step(*engine, 30);
    std::vector<std::pair<float, float>> crawlers;  // x, rotation
    for (game::AIOmniWalk* walk : engine->FindObjectsOfType<game::AIOmniWalk>()) {
        EXPECT_TRUE(walk->canUpdate);
        crawlers.emplace_back(walk->GetTransform().Position().x, walk->Rotation());
    }
    std::sort(crawlers.begin(), crawlers.end());
    std::vector<float> rotations;
    for (const auto& c : crawlers) rotations.push_back(c.second);
    // under the slab, on it, on the rock, on the floating block's left and right faces
    EXPECT_EQ(rotations, (std::vector<float>{180, 0, 0, 90, 270}));
    auto* pup = engine->FindObjectOfType<game::AIFollower>();
    ASSERT_NE(pup, nullptr);
    EXPECT_TRUE(pup->AgentFollowsPlayer());
    EXPECT_NE(pup->FollowDirection(), 0) << "it found player one once the door spawned him";
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

}  // namespace
