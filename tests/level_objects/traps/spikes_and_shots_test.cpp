// Player one shooting over a strip of floor spikes in a real World 1 scene, driven by the
// keyboard replay: the shots fly on over the spikes, and the spikes still hurt a player who
// walks onto them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "player/character_behavior.h"
#include "player/simple_projectile.h"
#include "support/inline_level.h"
#include "support/inline_play.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::CellX;
using testing_support::CellY;
using testing_support::Grid;
using testing_support::Step;

namespace {

// The first of the two spike columns, 8 and 9, in the object row of the level below. It has to
// match that string.
constexpr int SpikeColumn = 8;

class SpikesAndShotsTest : public ::testing::Test {
protected:
    testing_support::InlinePlay play;
    Engine& engine = *play.engine;
    CharacterBehavior* one = nullptr;

    void SetUp() override {
        ASSERT_TRUE(play.Load("[Tiles]\nkey # frame=0\n" +
                              Grid(30, {{30, std::string(30, '#')}, {31, std::string(30, '#')}}) +
                              "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
                              "key ^ prefab=Obstacles/Spikes\n" +
                              Grid(30, {{29, "..<.....^^..................>."}})));
        one = play.one;
        // Three columns left of the spikes. The 30 steps let the player settle on the floor, and
        // the checks after them make sure that a shot or a walk heads for the spikes.
        one->GetTransform().SetPosition({CellX(SpikeColumn - 3), CellY(29), 0});
        Step(engine, 30);
        ASSERT_TRUE(one->Grounded());
        ASSERT_TRUE(one->IsFacingRight());
    }
    void Press(const std::string& action) { play.Press(action); }
};

TEST_F(SpikesAndShotsTest, AShotFromTheFloorFliesOnOverTheSpikes) {
    Press("Shoot 1");
    Step(engine, 2);
    // Releasing after two steps makes this a single tap of the button.
    Press("Shoot 0");
    // Keeps the farthest point any shot reached, since a shot may be gone by the last frame. Its
    // start value fails the check if no shot appears.
    float farthest = -1000;
    for (int frame = 0; frame < 60; ++frame) {
        Step(engine);
        for (auto* shot : engine.FindObjectsOfType<SimpleProjectile>())
            farthest = std::max(farthest, shot->GetTransform().Position().x);
    }
    // Four units beyond the centre of the last spike column.
    EXPECT_GT(farthest, CellX(SpikeColumn + 1) + 4) << "past the spike strip";
}

TEST_F(SpikesAndShotsTest, WalkingOntoTheSpikesStillHurts) {
    const int health = one->Health;
    Press("MoveX 1");
    Step(engine, 40);
    EXPECT_LT(one->Health, health);
}

}  // namespace
