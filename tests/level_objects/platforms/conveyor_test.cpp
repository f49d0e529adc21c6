/*
 * Steps a belt twice at each of three x scales: a negative scale must negate the added speed and
 * set Reverse on the first step, and the second step must leave the speed alone.
 */
#include <gtest/gtest.h>

#include "level_objects/platforms/conveyor.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

TEST(ConveyorTest, FlippedBeltRunsTheOtherWayAtTheSameSpeed) {
    auto engine = testing_support::MakeEngine();
    struct Case {
        float scaleX, speed, expected;
        bool reverse;
    };
    // Scale -2 turns -0.5 into 0.5: the sign of the scale counts, its size does not.
    for (Case c : {Case{1, 1.5f, 1.5f, false}, Case{-1, 1.5f, -1.5f, true}, Case{-2, -0.5f, 0.5f, true}}) {
        Object& o = engine->CreateObject("Belt");
        o.GetTransform().SetLocalScale({c.scaleX, 1, 1});
        auto& belt = o.AddComponent<game::Conveyor>();
        belt.AddedSpeedX = c.speed;
        testing_support::Step(*engine);
        EXPECT_FLOAT_EQ(belt.AddedSpeedX, c.expected) << c.scaleX;
        EXPECT_EQ(belt.Reverse, c.reverse) << c.scaleX;
        testing_support::Step(*engine);  // the sign is taken once
        EXPECT_FLOAT_EQ(belt.AddedSpeedX, c.expected) << c.scaleX;
    }
}

}  // namespace
