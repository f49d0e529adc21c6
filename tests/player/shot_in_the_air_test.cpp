// Shoot pressed during player one's double jump, when the gun may not fire, in a real World 1
// scene driven by the keyboard replay: held, the shot comes once shooting is possible again;
// let go before that, nothing comes.
#include <gtest/gtest.h>

#include <string>

#include "player/character_behavior.h"
#include "player/simple_projectile.h"
#include "support/inline_level.h"
#include "support/inline_play.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::Grid;
using testing_support::Step;

namespace {

int Shots(Engine& engine) {
    int n = 0;
    for (auto* s : engine.FindObjectsOfType<SimpleProjectile>()) n += !s->GetObject().IsPendingDestroy();
    return n;
}

class ShotInTheAirTest : public ::testing::Test {
protected:
    testing_support::InlinePlay play;
    Engine& engine = *play.engine;
    CharacterBehavior* one = nullptr;

    void SetUp() override {
        ASSERT_TRUE(play.Load("[Tiles]\nkey # frame=0\n" +
                              Grid(24, {{30, std::string(24, '#')}, {31, std::string(24, '#')}}) +
                              "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n" +
                              Grid(24, {{29, "..<...................>."}})));
        one = play.one;
    }
    void Press(const std::string& action) { play.Press(action); }

    // Two jumps, then shoot pressed while the second one blocks the gun.
    void ShootDuringTheDoubleJump() {
        Press("Jump 1");
        Step(engine, 10);
        Press("Jump 0");
        Step(engine, 3);
        Press("Jump 1");
        // Once the second jump's spin is over, the gun is blocked until landing.
        for (int frame = 0; frame < 60 && !one->BehaviorState.DoubleJumping; ++frame) Step(engine);
        ASSERT_TRUE(one->BehaviorState.DoubleJumping);
        ASSERT_EQ(one->BehaviorState.NumberOfJumpsLeft, 1) << "the third jump still to come";
        Press("Shoot 1");
        Step(engine, 2);
        ASSERT_FALSE(one->BehaviorState.CanShoot);
        EXPECT_EQ(Shots(engine), 0) << "no shot while the gun is blocked";
    }
};

TEST_F(ShotInTheAirTest, AShotHeldThroughTheDoubleJumpFiresOnceItCan) {
    ShootDuringTheDoubleJump();
    Press("Jump 0");
    bool fired = false;
    for (int frame = 0; frame < 120 && !fired; ++frame) {
        Step(engine);
        fired = Shots(engine) > 0;
    }
    EXPECT_TRUE(fired);
    EXPECT_TRUE(one->BehaviorState.Firing) << "and keeps firing while held";
}

TEST_F(ShotInTheAirTest, AShotLetGoDuringTheDoubleJumpNeverComes) {
    ShootDuringTheDoubleJump();
    Press("Shoot 0");
    Press("Jump 0");
    Step(engine, 120);
    EXPECT_TRUE(one->Grounded());
    EXPECT_EQ(Shots(engine), 0);
    EXPECT_FALSE(one->BehaviorState.WantsToShoot);
}

}  // namespace
