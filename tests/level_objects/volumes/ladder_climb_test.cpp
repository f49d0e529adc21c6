// Player one climbing a ladder of five cells in a real World 1 scene, driven by the keyboard
// replay: up the ladder onto the one-way platform at its top, down to the floor, off it by a
// jump.
#include <gtest/gtest.h>

#include <string>

#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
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

constexpr int LadderColumn = 8;
// Cells are 2 units high and CellY gives a cell's centre, so one unit below row 29 is the top of
// the ground in row 30. Row numbers grow downwards.
const float Floor = CellY(29) - 1;     // the ground's surface
const float LadderTop = CellY(25) + 1;  // the top of its highest cell, the platform's surface

// The platform is in the tile grid and the ladder in the object grid, so both can fill row 25. The
// ladder's top cell in column 8 lies within the platform's columns 7 to 10.
std::string LadderLevel() {
    return "[Tiles]\nkey # frame=0\nkey - frame=4 prefab=World1/OneWayPlatform\n" +
           Grid(24, {{25, ".......----............."}, {30, std::string(24, '#')}, {31, std::string(24, '#')}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\nkey L prefab=Environment/Ladder\n" +
           Grid(24, {{25, "........L..............."},
                     {26, "........L..............."},
                     {27, "........L..............."},
                     {28, "........L..............."},
                     {29, "..<.....L.............>."}});
}

class LadderClimbTest : public ::testing::Test {
protected:
    testing_support::InlinePlay play;
    Engine& engine = *play.engine;
    CharacterBehavior* one = nullptr;

    void SetUp() override {
        ASSERT_TRUE(play.Load(LadderLevel()));
        one = play.one;
    }
    void Press(const std::string& action) { play.Press(action); }
    float Feet() { return one->Controller()->BottomPosition().y; }
    CharacterBehaviorState& State() { return one->BehaviorState; }
    // Put at the ladder's foot, standing on the floor.
    void AtTheFoot() {
        // Starts a little above the floor and drops onto it. The tests can press up straight
        // afterwards because the ladder contact is checked here.
        one->GetTransform().SetPosition({CellX(LadderColumn), Floor + 1.5f, 0});
        Step(engine, 30);
        ASSERT_NEAR(Feet(), Floor, 0.1f);
        ASSERT_TRUE(State().LadderColliding);
    }
};

TEST_F(LadderClimbTest, HoldingUpClimbsAtLadderSpeedOntoThePlatformAtTheTop) {
    AtTheFoot();
    Press("MoveY 1");
    // Half a second to take hold and reach a steady climb before the speed is measured over the
    // next 60 steps.
    Step(engine, 30);
    EXPECT_TRUE(State().LadderClimbing);
    EXPECT_FALSE(State().CanMoveFreely);
    EXPECT_FALSE(State().LookingUp) << "climbing, not looking up";
    const float speed = one->BehaviorParameters().LadderSpeed;
    const float before = Feet();
    Step(engine, 60);
    EXPECT_NEAR(Feet() - before, speed, 0.1f) << "one second of climbing";
    EXPECT_FLOAT_EQ(State().LadderClimbingSpeed, speed);

    // Enough steps for the whole ladder, counted from the floor: 10 units at LadderSpeed. The
    // player has already climbed for 90 steps, so it is sure to reach the top.
    Step(engine, static_cast<int>(60 * (LadderTop - Floor) / speed));
    Press("MoveY 0");
    Step(engine, 30);
    EXPECT_FALSE(State().LadderClimbing) << "over the top";
    EXPECT_TRUE(State().CanMoveFreely);
    EXPECT_TRUE(one->Controller()->State.IsCollidingBelow);
    EXPECT_NEAR(Feet(), LadderTop, 0.1f) << "standing on the platform";

    // Holding up on the platform does not take hold again: the player stays put.
    Press("MoveY 1");
    Step(engine, 60);
    EXPECT_FALSE(State().LadderClimbing);
    EXPECT_NEAR(Feet(), LadderTop, 0.1f);
}

TEST_F(LadderClimbTest, LettingGoHangsStillAndClimbingDownEndsOnTheFloor) {
    AtTheFoot();
    Press("MoveY 1");
    Step(engine, 120);
    Press("MoveY 0");
    // Lets the climb come to rest before the height is taken as the reference.
    Step(engine, 10);
    const float hanging = Feet();
    Step(engine, 60);
    EXPECT_TRUE(State().LadderClimbing);
    EXPECT_NEAR(Feet(), hanging, 0.01f) << "no gravity on the ladder";

    // A sideways press while hanging must leave the player centred on the ladder's column.
    Press("MoveX 1");
    Step(engine, 30);
    EXPECT_NEAR(one->GetTransform().Position().x, CellX(LadderColumn), 0.01f) << "no walking off a ladder";
    Press("MoveX 0");

    Press("MoveY -1");
    // Longer than the 120 steps spent climbing, so the player has time to reach the floor, where
    // the ladder lets go by itself.
    Step(engine, 150);
    EXPECT_FALSE(State().LadderClimbing) << "at the floor";
    EXPECT_TRUE(State().CanMoveFreely);
    EXPECT_NEAR(Feet(), Floor, 0.1f);
}

TEST_F(LadderClimbTest, AJumpLetsGoOfTheLadder) {
    AtTheFoot();
    Press("MoveY 1");
    Step(engine, 90);
    // Up is released first, so the jump starts from a player who hangs still.
    Press("MoveY 0");
    Press("Jump 1");
    // The speed is read two steps after the press, while the jump is still rising.
    Step(engine, 2);
    EXPECT_FALSE(State().LadderClimbing);
    EXPECT_TRUE(State().CanMoveFreely);
    EXPECT_GT(one->Controller()->Speed().y, 5.0f) << "a jump's push";
    Press("Jump 0");
    Step(engine, 120);
    EXPECT_NEAR(Feet(), Floor, 0.1f) << "falls back to the floor, gravity on";
}

}  // namespace
