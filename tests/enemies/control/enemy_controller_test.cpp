// The enemy controller in the controller arena: its step in order, which sides it probes,
// one-way platforms, conveyors, walls met in a hop and the tuning of physics volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/scenes/controller_arena.h"
#include "enemies/control/enemy_controller.h"
#include "level_objects/platforms/conveyor.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller_physics_volume_2d.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::ControllerArenaLayout;
using game::EnemyController;
using testing_support::EnemyArena;

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr float Gravity = -15;  // the record's default

EnemyController& ControllerOf(Object& o) { return *o.GetComponent<EnemyController>(); }

struct StepCase {
    const char* name;
    std::function<void(EnemyController&)> before;  // forces and switches for the step
    Vec2 speed;                                     // reported after the step
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class EnemyControllerStep : public ::testing::TestWithParam<StepCase> {};

// High in the air, far from every wall: no ray meets anything, so the speed after the step
// is the one the step made, and the box moved by it.
TEST_P(EnemyControllerStep, AppliesGravitySlowFactorClampAndFreezeInOrder) {
    const StepCase& c = GetParam();
    EnemyArena a = EnemyArena::Make();
    Object& enemy = a.Spawn({4, 8});
    EnemyController& controller = ControllerOf(enemy);
    a.Step();  // started, one free step taken
    controller.SetForce({});
    a.Step();
    const Vec3 before = enemy.GetTransform().Position();
    c.before(controller);
    a.Step();
    EXPECT_NEAR(controller.Speed().x, c.speed.x, 1e-4f);
    EXPECT_NEAR(controller.Speed().y, c.speed.y, 1e-4f);
    const Vec3 moved = enemy.GetTransform().Position() - before;
    EXPECT_NEAR(moved.x, c.speed.x * Dt, 1e-5f);
    EXPECT_NEAR(moved.y, c.speed.y * Dt, 1e-5f);
    EXPECT_EQ(controller.ExternalForce(), (Vec2{})) << "the force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyControllerStep,
    ::testing::Values(
        StepCase{"Gravity", [](EnemyController& c) { c.SetForce({}); }, {0, Gravity * Dt}},
        StepCase{"ForceThenGravity", [](EnemyController& c) { c.SetForce({2, 3}); }, {2, 3 + Gravity * Dt}},
        // The slow factor applies after gravity, rising or falling.
        StepCase{"SlowFactorWhileRising",
                 [](EnemyController& c) {
                     c.SlowFall(0.5f);
                     c.SetVerticalForce(2);
                 },
                 {0, (2 + Gravity * Dt) * 0.5f}},
        StepCase{"SlowFactorWhileFalling",
                 [](EnemyController& c) {
                     c.SlowFall(0.5f);
                     c.SetVerticalForce(-2);
                 },
                 {0, (-2 + Gravity * Dt) * 0.5f}},
        // Each axis on its own, both ways.
        StepCase{"ClampPerAxis",
                 [](EnemyController& c) {
                     c.DefaultParameters.MaxVelocity = {3, 1};
                     c.SetForce({10, -10});
                 },
                 {3, -1}},
        StepCase{"FreezeYHoldsBothAxes",
                 [](EnemyController& c) {
                     c.FreezeY = true;
                     c.SetForce({5, 5});
                 },
                 {0, 0}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(EnemyControllerTest, AStandingEnemyProbesOnlyItsLeft) {
    EnemyArena a = EnemyArena::Make();
    using L = ControllerArenaLayout;
    // Each box reaches a little into a wall.
    Object& byLeftWall = a.Spawn({L::LeftWallFace + 0.45f, 1});
    Object& byRightWall = a.Spawn({L::RightWallFace - 0.45f, 1});
    a.Step(10);
    EXPECT_TRUE(ControllerOf(byLeftWall).State.IsCollidingLeft);
    EXPECT_FALSE(ControllerOf(byRightWall).State.IsCollidingRight) << "a standing enemy looks left only";
    EXPECT_TRUE(ControllerOf(byRightWall).State.IsCollidingBelow);

    // Moving right, it sees the right wall and stops short of it.
    EnemyController& mover = ControllerOf(byRightWall);
    for (int i = 0; i < 5; ++i) {
        mover.SetHorizontalForce(3);
        a.Step();
    }
    EXPECT_TRUE(mover.State.IsCollidingRight);
    EXPECT_EQ(mover.Speed().x, 0);
    EXPECT_NEAR(byRightWall.GetTransform().Position().x, L::RightWallFace - 0.45f, 1e-5f) << "held where it was";
}

TEST(EnemyControllerTest, ARisingEnemyGetsNoWallFlagButStopsAtTheWall) {
    EnemyArena a = EnemyArena::Make();
    using L = ControllerArenaLayout;
    Object& enemy = a.Spawn({L::RightWallFace - 0.55f, 3});
    EnemyController& c = ControllerOf(enemy);
    a.Step();
    const float x = enemy.GetTransform().Position().x;
    c.SetForce({3, 4});
    a.Step();
    EXPECT_FALSE(c.State.IsCollidingRight) << "no flag while rising";
    EXPECT_EQ(enemy.GetTransform().Position().x, x) << "held where it was";
    EXPECT_EQ(c.Speed().x, 0);
}

// An enemy that hops without pause and is pushed at a wall every step, as the drill hops at
// its arena's walls: rising or falling, its box never gets into the wall.
struct HopCase {
    const char* name;
    float startX;  // box centre, 3 units from the wall's face: the first hop meets it rising
    float push;    // horizontal force every step, toward the wall
};

void PrintTo(const HopCase& c, std::ostream* os) { *os << c.name; }

class EnemyControllerHop : public ::testing::TestWithParam<HopCase> {};

TEST_P(EnemyControllerHop, AHopIntoAWallStopsAtItsFace) {
    using L = ControllerArenaLayout;
    const HopCase& c = GetParam();
    EnemyArena a = EnemyArena::Make();
    Object& enemy = a.Spawn({c.startX, 1});
    EnemyController& controller = ControllerOf(enemy);
    a.Step(30);
    ASSERT_TRUE(controller.State.IsCollidingBelow);

    int hops = 0;
    float closest = 100;
    for (int step = 0; step < 300; ++step) {
        // The ground flag holds through the step of a hop: hop again only once landed.
        if (controller.State.IsCollidingBelow && controller.Speed().y <= 0) {
            controller.SetVerticalForce(8);
            ++hops;
        }
        controller.SetHorizontalForce(c.push);
        a.Step();
        const float x = enemy.GetTransform().Position().x;
        const float gap = c.push < 0 ? x - L::BoxWidth / 2 - L::LeftWallFace : L::RightWallFace - x - L::BoxWidth / 2;
        ASSERT_GE(gap, -1e-4f) << "inside the wall at step " << step << ", x " << x << ", rising "
                               << (controller.Speed().y > 0);
        closest = std::min(closest, gap);
    }
    EXPECT_GE(hops, 4);
    EXPECT_LT(closest, 0.3f) << "it reached the wall";
}

INSTANTIATE_TEST_SUITE_P(Walls, EnemyControllerHop,
                         ::testing::Values(HopCase{"LeftWall", ControllerArenaLayout::LeftWallFace + 3.5f, -8},
                                           HopCase{"RightWall", ControllerArenaLayout::RightWallFace - 3.5f, 8}),
                         [](const ::testing::TestParamInfo<HopCase>& info) { return std::string(info.param.name); });

TEST(EnemyControllerTest, AJumpSetInTheStepCastsNoRaysBelow) {
    EnemyArena a = EnemyArena::Make();
    Object& enemy = a.Spawn({4, 1});
    EnemyController& c = ControllerOf(enemy);
    a.Step(5);
    ASSERT_TRUE(c.State.IsCollidingBelow);
    c.SetVerticalForce(6);
    a.Step();
    EXPECT_TRUE(c.State.IsCollidingBelow) << "kept from the step before";
    EXPECT_GT(enemy.GetTransform().Position().y, 1);
}

// The one-way platform's top is 2.5; a box whose centre is 0.6 above it reaches it with the
// top half of its rays below.
TEST(EnemyControllerTest, AnAirborneEnemyPassesAOneWayHitWithinHalfItsHeightAGroundedOneLands) {
    EnemyArena a = EnemyArena::Make();
    using L = ControllerArenaLayout;
    const float x = (L::OneWayLeft + L::OneWayRight) / 2;
    Object& airborne = a.Spawn({x, L::OneWayTop + 0.6f});
    Object& grounded = a.Spawn({x + 1, L::OneWayTop + 1});
    EnemyController& air = ControllerOf(airborne);
    EnemyController& ground = ControllerOf(grounded);
    a.Step(3);
    ASSERT_TRUE(ground.State.IsCollidingBelow) << "standing on the platform";
    EXPECT_FALSE(air.State.IsCollidingBelow) << "passes through";
    EXPECT_TRUE(air.StandingOn.Get() != nullptr);
    EXPECT_LT(airborne.GetTransform().Position().y, L::OneWayTop + 0.6f);

    // Pushed down into the platform while grounded, the same hit lands it back on top.
    grounded.GetTransform().Translate({0, -0.4f, 0});
    a.Step();
    EXPECT_TRUE(ground.State.IsCollidingBelow);
    EXPECT_NEAR(grounded.GetTransform().Position().y, L::OneWayTop + 1, 1e-3f);
}

TEST(EnemyControllerTest, AConveyorCarriesItEachStepOutsideItsSpeed) {
    EnemyArena a = EnemyArena::Make();
    using L = ControllerArenaLayout;
    Object& enemy = a.Spawn({L::ConveyorLeft + 2, L::ConveyorTop + 1});
    EnemyController& c = ControllerOf(enemy);
    a.Step(5);
    ASSERT_TRUE(c.State.IsCollidingBelow);
    const float x = enemy.GetTransform().Position().x;
    a.Step(20);
    EXPECT_TRUE(c.State.OnAMovingPlatform);
    EXPECT_NEAR(enemy.GetTransform().Position().x, x + 20 * L::ConveyorSpeed, 1e-3f);
    EXPECT_EQ(c.Speed().x, 0) << "the carry is no speed of its own";

    // Frozen, it still rides the belt.
    c.FreezeY = true;
    a.Step(10);
    EXPECT_NEAR(enemy.GetTransform().Position().x, x + 30 * L::ConveyorSpeed, 1e-3f);
}

TEST(EnemyControllerTest, APhysicsVolumesTuningAppliesInsideAndLeavingAnyRestoresTheDefaults) {
    EnemyArena a = EnemyArena::Make();
    auto volume = [&](float left, float right, float gravity) {
        Object& v = a.engine().CreateObject("Volume");
        v.GetTransform().SetPosition({(left + right) / 2, 5, 0});
        auto& box = v.AddComponent<BoxCollider2D>();
        box.Size = {right - left, 10};
        box.IsTrigger = true;
        v.AddComponent<game::BriskControllerPhysicsVolume2D>().ControllerParameters.Gravity = gravity;
    };
    volume(4, 10, -2);
    volume(8, 14, -3);  // overlaps the first from x = 8
    Object& enemy = a.Spawn({1, 1});
    EnemyController& c = ControllerOf(enemy);
    a.Step(3);
    EXPECT_FALSE(c.HasOverrideParameters());

    enemy.GetTransform().SetPosition({6, 1, 0});
    a.Step(2);
    EXPECT_EQ(c.Parameters().Gravity, -2);
    enemy.GetTransform().SetPosition({9, 1, 0});  // into the second, still in the first
    a.Step(2);
    EXPECT_EQ(c.Parameters().Gravity, -3);
    enemy.GetTransform().SetPosition({12, 1, 0});  // out of the first only
    a.Step(2);
    EXPECT_FALSE(c.HasOverrideParameters()) << "leaving any volume returns to the defaults";
    EXPECT_EQ(c.Parameters().Gravity, Gravity);
}

// Under a parent whose offset does not round-trip exactly, the step still moves the enemy
// exactly as far as before, and a step that moves it by nothing leaves its place alone.
TEST(EnemyControllerTest, AStepThatMovesNothingAnnouncesNoMove) {
    EnemyArena a = EnemyArena::Make();
    auto& counter = a.engine().Service<testing_support::TransformChangeCounter>();
    Object& holder = a.engine().CreateObject("Holder");
    holder.GetTransform().SetPosition({0.1f, 0.3f, 7});
    Object& enemy = a.Spawn({4, 1.2f});
    enemy.SetParent(&holder);
    EnemyController& c = ControllerOf(enemy);
    a.Step(10);
    ASSERT_TRUE(c.State.IsCollidingBelow);

    counter.Clear();
    const Vec3 local = enemy.GetTransform().LocalPosition();
    a.Step(10);
    EXPECT_EQ(counter.Of(enemy), 0) << "standing still";
    EXPECT_EQ(enemy.GetTransform().LocalPosition(), local);
    EXPECT_TRUE(c.State.IsCollidingBelow);

    const float x = enemy.GetTransform().Position().x;
    for (int i = 0; i < 10; ++i) {
        c.SetHorizontalForce(3);
        a.Step();
    }
    EXPECT_EQ(counter.Of(enemy), 10) << "one move a step";
    EXPECT_NEAR(enemy.GetTransform().Position().x, x + 10 * 3 * Dt, 1e-4f);
    EXPECT_TRUE(c.State.IsCollidingBelow);
}

}  // namespace
