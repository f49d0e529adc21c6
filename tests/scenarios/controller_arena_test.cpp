// The character controller in the arena, driven by setting its inputs directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "fixtures/controller_arena.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using fixtures::ControllerArena;
using game::ArenaPilot;
using game::BriskController;
using L = game::ControllerArenaLayout;

namespace {

constexpr float HalfHeight = L::BoxHeight / 2;

float Bottom(const BriskController& c) { return c.GetTransform().Position().y - HalfHeight; }
float X(const BriskController& c) { return c.GetTransform().Position().x; }

// A figure as it may stand in a test name: 0.5 -> "0_5".
std::string NameOf(float v) {
    std::ostringstream s;
    s << v;
    std::string name = s.str();
    std::replace(name.begin(), name.end(), '.', '_');
    std::replace(name.begin(), name.end(), '-', 'm');
    return name;
}

// Steps until the box is on the ground (at most `limit` steps); returns the steps taken.
int StepUntilGrounded(ControllerArena& arena, BriskController& c, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
        arena.Step();
        if (c.State.IsCollidingBelow) return i;
    }
    return -1;
}

struct FallCase {
    float height;     // of the box bottom above the floor
    float downSpeed;  // initial downward speed
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << "from " << c.height << " at " << c.downSpeed << " down"; }

class LandingTable : public ::testing::TestWithParam<FallCase> {};

TEST_P(LandingTable, BoxLandsExactlyOnTheFloorAndReportsItOnce) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({4, GetParam().height + HalfHeight});
    box.SetVerticalForce(-GetParam().downSpeed);
    int landings = 0, fallingSteps = 0;
    bool wasGrounded = false;
    for (int i = 0; i < 240; ++i) {
        arena.Step();
        EXPECT_EQ(box.State.WasGroundedLastFrame, wasGrounded) << "step " << i;
        wasGrounded = box.State.IsCollidingBelow;
        landings += box.State.JustGotGrounded;
        if (!box.State.IsCollidingBelow) fallingSteps += box.State.IsFalling;
        EXPECT_GE(Bottom(box), L::FloorTop - 1e-4f) << "step " << i;
    }
    EXPECT_EQ(landings, 1);
    EXPECT_GT(fallingSteps, 0);
    EXPECT_TRUE(box.State.IsGrounded());
    EXPECT_FALSE(box.State.IsFalling);
    EXPECT_NEAR(Bottom(box), L::FloorTop, 1e-4f);
    EXPECT_EQ(box.Speed().y, 0);
    ASSERT_TRUE(box.StandingOn);
    EXPECT_EQ(box.StandingOn->Name(), "Floor");
}

INSTANTIATE_TEST_SUITE_P(FallSpeeds, LandingTable,
                         ::testing::Values(FallCase{0.02f, 0}, FallCase{0.5f, 0}, FallCase{3, 0}, FallCase{12, 0},
                                           FallCase{6, 40}, FallCase{20, 150}),
                         [](const auto& info) {
                             return "From" + NameOf(info.param.height) + "At" + NameOf(info.param.downSpeed) + "Down";
                         });

TEST(ControllerArenaTest, StopsAtAWallAndIsPushedOffWhenNotPressing) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({2, HalfHeight});
    ArenaPilot& pilot = arena.PilotOf(box);
    pilot.SetInput(-1);
    arena.Step(90);
    EXPECT_TRUE(box.State.IsCollidingLeft);
    float held = X(box);
    EXPECT_GT(held - L::BoxWidth / 2, L::LeftWallFace - 0.2f);
    arena.Step(30);
    EXPECT_FLOAT_EQ(X(box), held);  // pressing into the wall holds it in place
    EXPECT_NEAR(Bottom(box), L::FloorTop, 1e-4f);

    // Standing still, facing the wall (the character turns by its x scale): pushed off
    // 0.25 per step until the side rays no longer reach the wall.
    pilot.SetInput(0);
    box.GetTransform().SetLocalScale({-1, 1, 1});
    int pushes = 0;
    for (int i = 0; i < 10; ++i) {
        float before = X(box);
        arena.Step();
        float moved = X(box) - before;
        if (std::fabs(moved - 0.25f) < 1e-4f) ++pushes;
        else EXPECT_NEAR(moved, 0, 1e-6f) << "step " << i;
    }
    EXPECT_GE(pushes, 1);
    EXPECT_FALSE(box.State.IsCollidingLeft);
    EXPECT_GT(X(box) - L::BoxWidth / 2, L::LeftWallFace + 0.35f - 0.25f);
}

struct WallCase {
    float dir;    // -1 toward the left wall, +1 toward the right one
    float speed;  // units per second
};

void PrintTo(const WallCase& c, std::ostream* os) {
    *os << (c.dir < 0 ? "left" : "right") << " wall at " << c.speed;
}

class WallTable : public ::testing::TestWithParam<WallCase> {};

// A tall wall stops the box on the floor: it neither climbs the wall nor sinks, and once it
// stands at the face it stays there while it keeps pressing.
TEST_P(WallTable, PressingIntoATallWallStaysOnTheFloorAtTheFace) {
    const WallCase c = GetParam();
    auto arena = ControllerArena::Make();
    const float face = c.dir < 0 ? L::LeftWallFace : L::RightWallFace;
    BriskController& box = arena.Spawn({face - c.dir * 1, HalfHeight});
    ArenaPilot& pilot = arena.PilotOf(box);
    pilot.MoveSpeed = c.speed;
    pilot.SetInput(c.dir);
    float held = 0;
    for (int i = 0; i < 120; ++i) {
        arena.Step();
        ASSERT_NEAR(Bottom(box), L::FloorTop, 1e-4f) << "step " << i;
        EXPECT_TRUE(box.State.IsCollidingBelow) << "step " << i;
        if (i == 60) held = X(box);
    }
    EXPECT_EQ(box.State.IsCollidingLeft, c.dir < 0);
    EXPECT_EQ(box.State.IsCollidingRight, c.dir > 0);
    EXPECT_FLOAT_EQ(X(box), held);
    // The gap to the face is what the side rays reach beyond the collider at most.
    const float gap = c.dir < 0 ? X(box) - L::BoxWidth / 2 - face : face - (X(box) + L::BoxWidth / 2);
    EXPECT_GE(gap, 0.0f);
    EXPECT_LE(gap, c.dir < 0 ? 0.35f : 0.1f);
}

INSTANTIATE_TEST_SUITE_P(BothWallsSeveralSpeeds, WallTable,
                         ::testing::Values(WallCase{-1, 2}, WallCase{-1, 8}, WallCase{-1, 16}, WallCase{-1, 21},
                                           WallCase{1, 2}, WallCase{1, 5}, WallCase{1, 8}, WallCase{1, 16}),
                         [](const auto& info) {
                             return std::string(info.param.dir < 0 ? "Left" : "Right") + "At" + NameOf(info.param.speed);
                         });

TEST(ControllerArenaTest, StepsUpALowLedge) {
    for (float speed : {2.0f, 8.0f, 16.0f, 24.0f}) {
        SCOPED_TRACE(speed);
        auto arena = ControllerArena::Make();
        BriskController& box = arena.Spawn({L::LedgeLeft - 2, HalfHeight});
        ASSERT_GT(StepUntilGrounded(arena, box), 0);
        arena.PilotOf(box).MoveSpeed = speed;
        arena.PilotOf(box).SetInput(1);
        bool lifted = false;
        for (int i = 0; i < 150 && X(box) < L::LedgeLeft + 1.5f; ++i) {
            float before = Bottom(box);
            arena.Step();
            if (Bottom(box) - before >= 0.125f - 1e-4f) lifted = true;
        }
        EXPECT_TRUE(lifted);
        arena.PilotOf(box).SetInput(0);
        arena.Step(40);
        EXPECT_GT(X(box) - L::BoxWidth / 2, L::LedgeLeft);
        EXPECT_NEAR(Bottom(box), L::LedgeTop, 1e-4f);
        EXPECT_EQ(box.StandingOn->Name(), "Ledge");
    }
}

// Walking at floor level into the edge of a raised block (the conveyor, its top 1 above the
// floor): the ground found under the leading edge lifts the box no faster than a step up or
// a walkable slope would, and the lift never turns into an upward speed that throws it off.
TEST(ControllerArenaTest, TheEdgeOfARaisedBlockIsNoLaunchPad) {
    for (float speed : {4.0f, 8.0f, 16.0f}) {
        SCOPED_TRACE(speed);
        auto arena = ControllerArena::Make();
        BriskController& box = arena.Spawn({L::ConveyorLeft - 2, HalfHeight});
        ASSERT_GT(StepUntilGrounded(arena, box), 0);
        arena.PilotOf(box).MoveSpeed = speed;
        arena.PilotOf(box).SetInput(1);
        const float step = std::max(0.125f, speed / 60) + 1e-3f;
        float biggestLift = 0, fastestUp = 0;
        for (int i = 0; i < 120; ++i) {
            float before = Bottom(box);
            arena.Step();
            biggestLift = std::max(biggestLift, Bottom(box) - before);
            fastestUp = std::max(fastestUp, box.Speed().y);
        }
        EXPECT_LE(biggestLift, step);
        EXPECT_LT(fastestUp, 1.0f);
        EXPECT_LE(Bottom(box), L::ConveyorTop + 1e-3f) << "thrown up";
    }
}

TEST(ControllerArenaTest, ClimbsTheWalkableSlopeAndNotTheSteepOne) {
    auto arena = ControllerArena::Make();
    BriskController& walker = arena.Spawn({L::SlopeFoot - 2, HalfHeight}, "Walker");
    BriskController& blocked = arena.Spawn({L::SteepFoot - 2, HalfHeight}, "Blocked");
    arena.Step(30);
    arena.PilotOf(walker).SetInput(1);
    arena.PilotOf(blocked).SetInput(1);
    float highest = -1;
    bool blockedHitTheSide = false;
    for (int i = 0; i < 240; ++i) {
        arena.Step();
        if (X(walker) > L::SlopeFoot + L::SlopeRise + 0.5f) arena.PilotOf(walker).SetInput(0);
        highest = std::max(highest, Bottom(blocked));
        blockedHitTheSide |= blocked.State.IsCollidingRight;
    }
    EXPECT_NEAR(Bottom(walker), L::SlopeRise, 1e-3f);
    EXPECT_EQ(walker.StandingOn->Name(), "Slope");
    EXPECT_TRUE(blockedHitTheSide);
    EXPECT_LT(highest, 1.0f);
    EXPECT_LT(X(blocked), L::SteepFoot + 1);
}

TEST(ControllerArenaTest, PassesUpThroughAOneWayPlatformAndLandsOnIt) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({(L::OneWayLeft + L::OneWayRight) / 2, HalfHeight});
    ASSERT_GT(StepUntilGrounded(arena, box), 0);
    arena.PilotOf(box).Jump(10);
    arena.Step();
    EXPECT_FALSE(box.State.IsCollidingBelow);  // a jump leaves the ground in its own step
    float highest = 0;
    int landings = 0;
    for (int i = 0; i < 180; ++i) {
        arena.Step();
        highest = std::max(highest, Bottom(box));
        landings += box.State.JustGotGrounded;
    }
    EXPECT_GT(highest, L::OneWayTop + 0.3f);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(Bottom(box), L::OneWayTop, 1e-4f);
    EXPECT_EQ(box.StandingOn->Name(), "OneWay");
}

TEST(ControllerArenaTest, StopsUnderACeilingAndSlipsPastItsCorner) {
    auto arena = ControllerArena::Make();
    BriskController& under = arena.Spawn({(L::CeilingLeft + L::CeilingRight) / 2, HalfHeight}, "Under");
    // Only the rightmost upward ray reaches past the ceiling's left edge.
    BriskController& corner = arena.Spawn({L::CeilingLeft - 0.4f, HalfHeight}, "Corner");
    arena.Step(20);
    arena.PilotOf(under).Jump(10);
    arena.PilotOf(corner).Jump(10);
    bool hitCeiling = false, cornerHit = false;
    float underTop = 0, cornerTop = 0;
    for (int i = 0; i < 150; ++i) {
        arena.Step();
        hitCeiling |= under.State.IsCollidingAbove;
        cornerHit |= corner.State.IsCollidingAbove;
        underTop = std::max(underTop, Bottom(under) + L::BoxHeight);
        cornerTop = std::max(cornerTop, Bottom(corner) + L::BoxHeight);
    }
    EXPECT_TRUE(hitCeiling);
    EXPECT_LT(underTop, L::CeilingBottom + 0.35f);
    EXPECT_NEAR(Bottom(under), L::FloorTop, 1e-4f);
    EXPECT_FALSE(cornerHit);
    EXPECT_GT(cornerTop, L::CeilingBottom + 1);
    EXPECT_LT(X(corner) + L::BoxWidth / 2, L::CeilingLeft);
}

// With eight upward rays and the ceiling's right edge over rays 0 and 1, the rise stops at
// the ceiling; with the melee charge the two left rays make a corner to slip past.
TEST(ControllerArenaTest, TheMeleeChargeWidensTheCornerToTwoRays) {
    for (bool melee : {false, true}) {
        SCOPED_TRACE(melee ? "melee" : "no melee");
        auto arena = ControllerArena::Make();
        BriskController& box = arena.Spawn({L::CeilingRight + 0.55f, HalfHeight});
        box.NumberOfVerticalRays = 8;  // rays at x - 0.85 + 0.207 i
        ASSERT_GT(StepUntilGrounded(arena, box), 0);
        arena.PilotOf(box).Readout.MeleeEnergized = melee;
        arena.PilotOf(box).Jump(10);
        const float x0 = X(box);
        bool stopped = false;
        for (int i = 0; i < 60; ++i) {
            arena.Step();
            stopped |= box.State.IsCollidingAbove;
        }
        EXPECT_EQ(stopped, !melee);
        if (melee) EXPECT_GE(X(box) - x0, 0.25f - 1e-4f) << "slips right, 0.25 a step";
        else EXPECT_NEAR(X(box), x0, 1e-4f);
    }
}

// In a gap exactly as tall as the box, a jump meets the ceiling at once: the box stays on
// the floor, and never sinks into it step by step.
TEST(ControllerArenaTest, AJumpInAGapAsTallAsTheBoxKeepsItOnTheFloor) {
    auto arena = ControllerArena::Make();
    Object& roof = arena.engine->CreateObject("Roof");
    roof.SetLayer(Layers::Platforms);
    roof.SetStatic(true);
    roof.GetTransform().SetPosition({79.5f, L::BoxHeight + 0.5f, 0});
    roof.AddComponent<BoxCollider2D>().Size = {3, 1};
    BriskController& box = arena.Spawn({79.5f, HalfHeight});
    ASSERT_GT(StepUntilGrounded(arena, box), 0);
    arena.PilotOf(box).Jump(10);
    float lowest = Bottom(box);
    for (int i = 0; i < 60; ++i) {
        arena.Step();
        lowest = std::min(lowest, Bottom(box));
    }
    EXPECT_GT(lowest, -0.015f) << "one step of 0.01 down at most";
    EXPECT_NEAR(Bottom(box), L::FloorTop, 1e-3f);
    EXPECT_TRUE(box.State.IsGrounded());
}

TEST(ControllerArenaTest, ConveyorsCarryBothWays) {
    auto arena = ControllerArena::Make();
    BriskController& forward = arena.Spawn({(L::ConveyorLeft + L::ConveyorRight) / 2, 3}, "Forward");
    BriskController& backward = arena.Spawn({(L::ReverseLeft + L::ReverseRight) / 2, 3}, "Backward");
    arena.Step(60);
    ASSERT_TRUE(forward.State.IsGrounded());
    ASSERT_TRUE(backward.State.IsGrounded());
    float f0 = X(forward), b0 = X(backward);
    arena.Step(30);
    EXPECT_NEAR(X(forward) - f0, 30 * L::ConveyorSpeed, 1e-3f);
    EXPECT_NEAR(X(backward) - b0, -30 * L::ConveyorSpeed, 1e-3f);
    EXPECT_TRUE(forward.State.OnAMovingPlatform);
    EXPECT_TRUE(backward.State.OnAMovingPlatform);
    EXPECT_NEAR(Bottom(forward), L::ConveyorTop, 1e-4f);
}

TEST(ControllerArenaTest, RidesTheLoopingPlatform) {
    auto arena = ControllerArena::Make();
    Object* loop = arena.engine->Find("LoopPlatform");
    ASSERT_NE(loop, nullptr);
    BriskController& rider = arena.Spawn({L::LoopPivotX + L::LoopRadius, L::LoopPivotY + 1}, "Rider");
    arena.Step(45);
    ASSERT_TRUE(rider.State.IsGrounded());
    EXPECT_EQ(rider.StandingOn->Name(), "LoopPlatform");
    float offset = X(rider) - loop->GetTransform().Position().x;
    float start = X(rider);
    arena.Step(60);
    EXPECT_NEAR(X(rider) - loop->GetTransform().Position().x, offset, 1e-3f);
    EXPECT_NEAR(X(rider) - start, -L::LoopSpeed, 1e-2f);  // one second along the bottom, leftwards
    EXPECT_TRUE(rider.State.OnAMovingPlatform);
    EXPECT_NEAR(Bottom(rider), loop->GetTransform().Position().y + 0.25f, 1e-4f);
}

TEST(ControllerArenaTest, SlidesOnIceAfterTheStickIsReleased) {
    auto arena = ControllerArena::Make();
    BriskController& skater = arena.Spawn({L::IceLeft + 2, 3});
    ArenaPilot& pilot = arena.PilotOf(skater);
    arena.Step(60);
    ASSERT_TRUE(skater.State.IsGrounded());
    pilot.SetInput(1);
    arena.Step(20);
    pilot.SetInput(0);
    arena.Step(2);  // the last force set while pressing is spent
    float x0 = X(skater);
    arena.Step();
    float x1 = X(skater);
    arena.Step();
    float x2 = X(skater);
    EXPECT_NEAR(x1 - x0, 0.1f * std::pow(0.99f, 3.0f), 1e-4f);
    EXPECT_NEAR((x2 - x1) / (x1 - x0), 0.99f, 1e-3f);
    arena.Step(600);
    float late = X(skater);
    arena.Step();
    EXPECT_LT(std::fabs(X(skater) - late), 1e-3f);  // the slide dies away
    EXPECT_GT(late - x0, 5);
}

TEST(ControllerArenaTest, RayCountsBelowTwoCountAsTwo) {
    for (int rays : {1, 0, -3}) {
        auto arena = ControllerArena::Make();
        BriskController& box = arena.Spawn({4, 3});
        box.NumberOfVerticalRays = rays;
        box.NumberOfHorizontalRays = rays;
        arena.Step(90);
        EXPECT_TRUE(box.State.IsGrounded()) << rays;
        EXPECT_NEAR(Bottom(box), L::FloorTop, 1e-4f) << rays;
        EXPECT_TRUE(std::isfinite(X(box))) << rays;
    }
}

// A box whose ray origins lie at y = 0 and whose leftmost ray misses keeps its ground: the
// empty hit of the missed ray (point (0, 0)) is not taken for ground under the feet.
TEST(ControllerArenaTest, MissedFirstRayAtHeightZeroDoesNotDropTheGround) {
    auto arena = ControllerArena::Make();
    const float floorTop = -(L::BoxHeight / 2 + 0.05f);
    Object& shelf = arena.engine->CreateObject("Shelf");
    shelf.SetLayer(Layers::Platforms);
    shelf.GetTransform().SetPosition({-500 + 5, floorTop - 1, 0});
    shelf.AddComponent<BoxCollider2D>().SetSize({10, 2});
    // The box's ray box starts 0.25 left of the collider, beyond the shelf's left end.
    BriskController& box = arena.Spawn({-500 + 0.6f, floorTop + HalfHeight}, "Perched");
    int groundedSteps = 0;
    for (int i = 0; i < 60; ++i) {
        arena.Step();
        groundedSteps += box.State.IsCollidingBelow;
    }
    EXPECT_EQ(groundedSteps, 60);
    EXPECT_NEAR(Bottom(box), floorTop, 1e-4f);
}

}  // namespace

namespace {

// The test bed scene as `dez --scene ControllerArena` runs it.
TEST(ControllerArenaScene, RunsCleanAndTheDroppedBoxRestsOnTheFloor) {
    auto engine = testing_support::MakeEngine();
    engine->LoadScene("ControllerArena");
    testing_support::Step(*engine, 600);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    Object* faller = engine->Find("Faller");
    ASSERT_NE(faller, nullptr);
    EXPECT_NEAR(faller->GetTransform().Position().x, 4, 1e-5f);
    EXPECT_NEAR(faller->GetTransform().Position().y - HalfHeight, L::FloorTop, 1e-4f);
    EXPECT_TRUE(faller->GetComponent<BriskController>()->State.IsGrounded());
}

}  // namespace
