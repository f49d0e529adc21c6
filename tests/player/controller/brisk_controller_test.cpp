/*
 * Checks how a box character moves under forces, gravity, collisions and flags read from its
 * driver. Apart from a test of the plain state record, each test builds its own arena, spawns a
 * box either in open air or near the floor, sets forces or parameters, steps, and then reads
 * speed, state and position. A pilot component feeds the box its input, so tests that need their
 * own forces to stand disable it first. Expected speeds rest on steps of 1/60 s, in which gravity
 * takes 0.25 off the vertical speed.
 */
#include <gtest/gtest.h>

#include "fixtures/controller_arena.h"

using namespace platform;
using fixtures::ControllerArena;
using game::BriskController;
using game::BriskControllerState;

namespace {

// Far from the arena's pieces: nothing under the box.
constexpr Vec2 OpenAir{-500, 100};

TEST(BriskControllerStateTest, ResetClearsTheStepFlagsAndKeepsTheCarriedOnes) {
    BriskControllerState s;
    EXPECT_FALSE(s.HasCollisions());
    // Flags are raised by hand first, so that a Reset which did nothing would fail.
    s.IsCollidingRight = s.IsCollidingLeft = s.IsCollidingAbove = s.IsCollidingBelow = true;
    s.SlopeAngleOK = s.JustGotGrounded = s.OnAMovingPlatform = true;
    s.WasGroundedLastFrame = s.WasTouchingTheCeilingLastFrame = true;
    s.SlopeAngle = 30;
    s.Reset();
    EXPECT_FALSE(s.IsCollidingRight || s.IsCollidingLeft || s.IsCollidingAbove || s.SlopeAngleOK || s.JustGotGrounded);
    EXPECT_EQ(s.SlopeAngle, 0);
    EXPECT_TRUE(s.IsFalling);
    // The ground flag outlives Reset, so the state reads as grounded and as falling at the same
    // time, and HasCollisions still holds through it.
    EXPECT_TRUE(s.IsCollidingBelow && s.IsGrounded() && s.HasCollisions());
    EXPECT_TRUE(s.OnAMovingPlatform && s.WasGroundedLastFrame && s.WasTouchingTheCeilingLastFrame);
}

TEST(BriskControllerTest, FallingLimitComesFromCreationAndTheRestFromTheActiveRecord) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn(OpenAir);
    arena.PilotOf(box).SetEnabled(false);  // the forces below stay as set
    box.Parameters().MaxVelocity = {10, 10};  // as quicksand halves it
    box.SetForce({50, 50});
    arena.Step();
    EXPECT_FLOAT_EQ(box.Speed().x, 10);
    EXPECT_FLOAT_EQ(box.Speed().y, 10);
    box.SetForce({-50, -150});
    arena.Step();
    EXPECT_FLOAT_EQ(box.Speed().x, -10);
    // Only the upward and sideways limits follow the active record. The downward limit is the 200
    // stored at creation, so -150 passes uncut and one step of gravity makes it -150.25.
    EXPECT_NEAR(box.Speed().y, -150.25f, 1e-3f);
    EXPECT_FLOAT_EQ(box.OriginalParameters().MaxVelocity.y, 200);
}

TEST(BriskControllerTest, SlowFallCompoundsEveryStep) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn(OpenAir);
    box.SlowFall(0.6f);
    arena.Step();
    EXPECT_NEAR(box.Speed().y, -0.25f * 0.6f, 1e-4f);
    arena.Step();
    // The factor scales the whole speed again, not just the newly added gravity: (-0.15 - 0.25) *
    // 0.6 = -0.24.
    EXPECT_NEAR(box.Speed().y, (-0.15f - 0.25f) * 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(box.GetComponent<Rigidbody2D>()->GravityScale, 0.6f);
}

TEST(BriskControllerTest, GravitySwitches) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn(OpenAir);
    float y0 = box.GetTransform().Position().y;
    box.NoGravity();  // no jumps left: no effect
    arena.Step();
    EXPECT_LT(box.GetTransform().Position().y, y0);

    box.NoFall();
    box.SetVerticalForce(3);
    arena.Step(10);
    EXPECT_FLOAT_EQ(box.Speed().y, 3);  // no gravity, and the force outlives the step
    // Brings gravity back and also clears the vertical force, which would otherwise go on holding
    // the box up.
    box.ResetGravity();
    EXPECT_EQ(box.ExternalForce().y, 0);
    arena.Step();
    EXPECT_LT(box.Speed().y, 3);
}

TEST(BriskControllerTest, CollisionsOffLetsTheBoxFallThroughUntilTheyReturn) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({4, 1});
    arena.Step(5);
    ASSERT_TRUE(box.State.IsGrounded());
    const std::uint32_t placed = box.PlatformMask;
    box.StartRoutine(box.DisableCollisions(0.25f));
    // Already zero without a step, since starting the routine runs it as far as its first wait.
    EXPECT_EQ(box.PlatformMask, 0u);
    arena.Step(5);
    EXPECT_FALSE(box.State.IsGrounded());
    EXPECT_LT(box.GetTransform().Position().y, 1);
    // With the five steps above this makes 25, about 0.42 s, which is past the 0.25 s without
    // collisions.
    arena.Step(20);
    EXPECT_EQ(box.PlatformMask, placed);
}

TEST(BriskControllerTest, ColliderGeometryFollowsTheScale) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({4, 5});
    box.GetComponent<BoxCollider2D>()->SetOffset({0.5f, 1});
    box.GetTransform().SetLocalScale({2, 3, 1});
    // The offset from the object's position, scaled per axis: 0.5 * 2 = 1 and 1 * 3 = 3. Adding
    // the position {4, 5} gives the {5, 8} below, and half the scaled height of 6 taken off that
    // gives the bottom at 5.
    EXPECT_EQ(box.ColliderCenter(), (Vec3{1, 3, 0}));
    EXPECT_EQ(box.ColliderSize(), (Vec3{2, 6, 0}));
    EXPECT_EQ(box.ColliderPosition(), (Vec3{5, 8, 0}));
    EXPECT_EQ(box.BottomPosition(), (Vec3{5, 5, 0}));
}

}  // namespace

namespace {

TEST(BriskControllerTest, RayBoxReachesFurtherOnTheLeft) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({4, 5});
    Rect bounds = box.GetComponent<BoxCollider2D>()->Bounds();
    Rect rays = box.RayBoundsRectangle();
    EXPECT_FLOAT_EQ(rays.x, bounds.x - 0.25f);
    EXPECT_FLOAT_EQ(rays.xMax(), bounds.xMax());
    EXPECT_FLOAT_EQ(rays.height, bounds.height);
    // Side rays start at the ray box's centre and reach half its width plus two margins.
    float reach = rays.width / 2 + 2 * box.RayOffset;
    // The ray box is 0.25 wider on the left only, which moves its centre 0.125 left. The same
    // reach to both sides therefore ends 0.1 beyond the right edge and 0.35 beyond the left.
    EXPECT_NEAR(rays.Center().x + reach - bounds.xMax(), 0.1f, 1e-5f);
    EXPECT_NEAR(bounds.x - (rays.Center().x - reach), 0.35f, 1e-5f);
}

TEST(BriskControllerTest, CharacterFlagsShapeTheStep) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn(OpenAir);
    game::ArenaPilot& pilot = arena.PilotOf(box);
    pilot.MoveSpeed = 6;
    pilot.SetInput(1);
    // Gets the box falling first, so that the dash is seen to stop a fall already under way.
    arena.Step(2);

    // A melee dash keeps its height, unless double jumping.
    pilot.Readout.MeleeEnergized = true;
    float y = box.GetTransform().Position().y;
    arena.Step(5);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, y);
    pilot.Readout.DoubleJumping = true;
    arena.Step();
    EXPECT_LT(box.GetTransform().Position().y, y);
    // Clears the dash flags, which would otherwise carry over into the next part.
    pilot.Readout = {};

    // Looking up stops the horizontal speed at the end of the step.
    pilot.SetEnabled(false);  // it still answers for the character, but sets no forces
    box.SetHorizontalForce(6);
    arena.Step();
    EXPECT_FLOAT_EQ(box.Speed().x, 6);
    pilot.Readout.LookingUp = true;
    box.SetHorizontalForce(6);
    float x = box.GetTransform().Position().x;
    arena.Step();
    EXPECT_GT(box.GetTransform().Position().x, x);  // this step still moves
    // The speed is cleared after the move, so the effect on position begins one step late.
    EXPECT_EQ(box.Speed().x, 0);
}

TEST(BriskControllerTest, AirborneBoxKeepsItsLastGround) {
    auto arena = ControllerArena::Make();
    BriskController& box = arena.Spawn({4, 1});
    arena.Step(3);
    ASSERT_TRUE(box.StandingOn);
    arena.PilotOf(box).Jump(8);
    arena.Step(5);
    EXPECT_FALSE(box.State.IsCollidingBelow);
    // StandingOn alone does not mean the box is on the ground. It names the last ground touched,
    // so code that needs contact has to ask the state.
    ASSERT_TRUE(box.StandingOn);
    EXPECT_EQ(box.StandingOn->Name(), "Floor");
}

}  // namespace
