// The followers: the pup ("Animations/Pup") runs, walks and stops after player one by its x
// distance and jumps at a wall; the chaser ("Enemies/Chaser") runs at a player its rays of 10
// see, the right one when both do; the interior climber's six rays and its table by exact
// angle. Each reads player one only while there is one.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "enemies/creatures/ai_follower.h"
#include "enemies/creatures/ai_interior_climb.h"
#include "enemies/creatures/ai_move_on_sight.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "support/enemy_arena.h"
#include "support/level_object_arena.h"

using namespace platform;
using game::AIFollower;
using game::AIInteriorClimb;
using game::AIMoveOnSight;
using game::CharacterBehavior;
using testing_support::LevelObjectArena;
using testing_support::Solid;
using testing_support::Step;

namespace {

// Sets the position through the transform, with z at 0, so a test can choose a distance exactly
// between two frames.
void MoveTo(Component& c, Vec2 at) {
    c.GetTransform().SetPosition({at, 0});
}

// --- the follower -------------------------------------------------------------------------

struct Pup {
    LevelObjectArena arena;  // player one stands at the origin
    // Both pointers lead into the object placed in the arena, so they are good only as long as
    // this fixture and its arena live.
    AIFollower* follower = nullptr;
    CharacterBehavior* body = nullptr;
    // The closing Step plays one frame, so the follower has had its chance to find player one
    // before a test reads it. The default of 8 puts the pup to the right of player one.
    explicit Pup(Vec2 at = {8, 0}) {
        Object& o = arena.Place("Animations/Pup", at);
        follower = o.GetComponent<AIFollower>();
        body = o.GetComponent<CharacterBehavior>();
        Step(*arena.engine);
    }
    // One frame's decision with the pup d to the right of player one.
    void At(float d) {
        // The distance is taken from where player one is now, not from the origin, so it stays
        // exact even if player one has moved.
        MoveTo(*body, {arena.one->GetTransform().Position().x + d, 0});
        // Update is called directly instead of stepping the engine, because a whole step could
        // also move the bodies and spoil an exact distance such as 5 or 1.
        follower->Update();
    }
};

// One step of a sequence: the signed distance to set, then the speed factor and running flag
// expected after it. A row can depend on the rows before it, so they can't be reordered freely.
struct Distance {
    float d;
    float factor;
    bool running;
};

// Between 1 and 5 the factor is a fifth of the distance: 3 gives 0.6 and -4 gives 0.8. Past 5 it
// is 1, past 10 the pup also runs, and under 1 it is 0. An exact 5, 1 or 10 changes nothing, which
// is why 5 expects 1 the first time and 0.6 after the 3, and why 10 still expects 0.
TEST(FollowerTest, ItsSpeedFactorFallsOffWithTheDistanceAndHoldsOnTheBoundaries) {
    Pup pup;
    ASSERT_TRUE(pup.follower->AgentFollowsPlayer());
    // In order: each exact boundary keeps the factor the step before left.
    const Distance steps[] = {{12, 1, true},    {7, 1, false},     {5, 1, false},    {3, 0.6f, false},
                              {5, 0.6f, false}, {1, 0.6f, false},  {0.5f, 0, false}, {1, 0, false},
                              {10, 0, false},   {-4, 0.8f, false}, {10.5f, 1, true}};
    for (const Distance& s : steps) {
        pup.At(s.d);
        EXPECT_FLOAT_EQ(pup.follower->SpeedFactor(), s.factor) << "at " << s.d;
        EXPECT_EQ(pup.body->BehaviorState.Running, s.running) << "at " << s.d;
        // A positive d puts the pup on the right, so it has to move left and the sign is negative.
        // With a factor of 0 the product may be -0, which compares equal to 0.
        EXPECT_FLOAT_EQ(pup.body->IntendedMoveX(), s.factor * (s.d > 0 ? -1.0f : 1.0f)) << "at " << s.d;
    }
}

// From 14 the pup starts beyond the running distance, so five seconds take it through running,
// full walking speed, slowing down and stopping.
TEST(FollowerTest, ItCatchesUpAndStandsBesidePlayerOne) {
    Pup pup({14, 0});
    Step(*pup.arena.engine, 60 * 5);
    const float d = pup.body->GetTransform().Position().x - pup.arena.one->GetTransform().Position().x;
    // d keeps its sign here, so the lower bound also fails a pup that ran past player one to the
    // other side.
    EXPECT_GT(d, 0.5f);
    EXPECT_LT(d, 1.5f);
    EXPECT_FLOAT_EQ(pup.follower->SpeedFactor(), 0);
}

TEST(FollowerTest, AWallInTheWayMakesItJump) {
    Pup pup({8, 0});
    Solid(*pup.arena.engine, 4, -1, 5, 0.2f);  // a low step between it and player one
    // Starts far below the scene, so the first frame's height replaces it.
    float highest = -10;
    for (int i = 0; i < 120; ++i) {
        Step(*pup.arena.engine);
        highest = std::max(highest, pup.body->GetTransform().Position().y);
    }
    EXPECT_GT(highest, 1);
    // The step covers x from 4 to 5 and the pup came from 8, so an x under 4 means it has crossed
    // the whole step and did not just hop in front of it.
    EXPECT_LT(pup.body->GetTransform().Position().x, 4) << "over the step";
}

// Player one is spawned by its door 0.025 s after the scene starts, and may be gone again.
TEST(FollowerTest, WithoutPlayerOneItWaitsAndLooksAgainEachFrame) {
    LevelObjectArena arena;
    CharacterBehavior* one = arena.one;
    // Cleared before the pup is placed, so the pup has never had a target. Player one's object
    // still stands in the scene, and its pointer is kept to hand it back below.
    arena.manager->Player.Reset();
    Object& o = arena.Place("Animations/Pup", {8, 0});
    auto& follower = *o.GetComponent<AIFollower>();
    Step(*arena.engine, 10);
    EXPECT_EQ(follower.FollowDirection(), 0) << "no frame was played without a target";
    EXPECT_NEAR(o.GetTransform().Position().x, 8, 1e-4f);

    arena.manager->Player = one;
    // A single frame has to be enough to pick up the target, which shows that the search goes on
    // and was not given up at the start. At 8 to the right that means direction -1 and the full
    // factor.
    Step(*arena.engine);
    EXPECT_EQ(follower.FollowDirection(), -1);
    EXPECT_FLOAT_EQ(follower.SpeedFactor(), 1);

    // Here the object itself is destroyed, where above just the manager's reference was cleared:
    // the follower now loses a target it was already following.
    arena.engine->Destroy(one->GetObject());
    Step(*arena.engine, 2);
    MoveTo(*o.GetComponent<CharacterBehavior>(), {20, 0});
    Step(*arena.engine, 5);
    EXPECT_FLOAT_EQ(follower.SpeedFactor(), 1) << "left as it was, not read from a player that is gone";
}

// --- the chaser -----------------------------------------------------------------------------

struct Chaser {
    LevelObjectArena arena;
    AIMoveOnSight* sight = nullptr;
    explicit Chaser(Vec2 at) {
        sight = arena.Place("Enemies/Chaser", at).GetComponent<AIMoveOnSight>();
        // Two frames pass before a test looks, since the first test reads the direction right
        // after construction.
        Step(*arena.engine, 2);
    }
    float X() const { return sight->GetTransform().Position().x; }
};

TEST(ChaserTest, RunsAtAPlayerItSeesWithinTenAndStopsCloseBy) {
    Chaser c({9.0f, 0});  // player one 9 to its left
    EXPECT_EQ(c.sight->Direction(), (Vec2{-1, 0}));
    // Four seconds are time enough to arrive and come to rest, so the two bounds below check where
    // it stands and not where it happens to pass.
    Step(*c.arena.engine, 60 * 4);
    EXPECT_LT(c.X(), 2.6f);
    EXPECT_GT(c.X(), 1.4f) << "it stands about its stop distance from the player's box";
    EXPECT_LT(c.sight->GetTransform().LocalScale().x, 0) << "facing left: the sprite faces right at +x";
}

TEST(ChaserTest, APlayerBeyondItsViewIsNotSeen) {
    // A ray meets the player's box before its centre, so the centre is put 1.5 beyond the 10 the
    // rays reach.
    Chaser c({11.5f, 0});
    Step(*c.arena.engine, 60);
    EXPECT_NEAR(c.X(), 11.5f, 1e-3f);
    EXPECT_EQ(c.sight->Distance(), 0);
}

TEST(ChaserTest, WithAPlayerOnEitherSideTheRightOneWins) {
    Chaser c({0, 0});
    // The players stand 4 to either side, so neither is nearer and the choice can't come from the
    // distance.
    MoveTo(*c.arena.one, {-4, 0});
    c.arena.SpawnPlayerTwo({4, 0});
    Step(*c.arena.engine, 30);
    EXPECT_EQ(c.sight->Direction(), (Vec2{1, 0}));
    EXPECT_GT(c.X(), 0.5f);
    EXPECT_GT(c.sight->GetTransform().LocalScale().x, 0);
}

TEST(ChaserTest, LosingSightItStopsAndKeepsItsFacing) {
    Chaser c({-6, 0});
    Step(*c.arena.engine, 20);
    ASSERT_EQ(c.sight->Direction(), (Vec2{1, 0}));
    MoveTo(*c.arena.one, {30, 0});  // out of its sight
    // Half a second lets it come to rest before its place is noted; the next half second then has
    // to leave it there.
    Step(*c.arena.engine, 30);
    const float x = c.X();
    Step(*c.arena.engine, 30);
    EXPECT_NEAR(c.X(), x, 1e-3f);
    // The direction keeps its last value after the player is lost, so a direction other than zero
    // does not mean that it is moving.
    EXPECT_EQ(c.sight->Direction(), (Vec2{1, 0}));
    EXPECT_GT(c.sight->GetTransform().LocalScale().x, 0);
}

// --- the interior climber ---------------------------------------------------------------------

// The surfaces around the climber at the origin of a test room, each placed just inside or
// just outside its ray's reach.
struct Surroundings {
    // The fields are filled by position in the constants below, so their order matters. farRight
    // stands for a wall that the longer ray to the right meets but the short one does not.
    bool below, above, left, right, farRight;
};

// One row of the climber's table: what is around it, its angle and direction before the frame, and
// what that one frame must make of them.
struct TableCase {
    const char* name;
    Surroundings around;
    float angle;
    bool goesRight;
    float turnedTo;  // its angle after the frame
    Vec2 move;       // its move after the frame, in its own axes (Speed 10: s = 1)
    bool stuck = false;
};
// GoogleTest finds this by the type's namespace and prints the row's name in its messages instead
// of the raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class InteriorClimbTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(InteriorClimbTableTest, OneFrameOfTheTable) {
    const TableCase& c = GetParam();
    LevelObjectArena arena;
    Engine& e = *arena.engine;
    // Far from player one at the origin, so that the rays meet just the blocks placed here.
    const Vec2 o{200, 50};
    const Surroundings& s = c.around;
    // Near blocks begin 1.5 from the climber's centre: with y at 50 the floor's top is at 48.5.
    // The far wall begins 5 away. The side walls end 0.5 short of floor and ceiling, so a block
    // counts for its own side alone.
    if (s.below) Solid(e, o.x - 3, o.y - 3, o.x + 3, o.y - 1.5f);
    if (s.above) Solid(e, o.x - 3, o.y + 1.5f, o.x + 3, o.y + 3);
    if (s.left) Solid(e, o.x - 3, o.y - 1, o.x - 1.5f, o.y + 1);
    if (s.right) Solid(e, o.x + 1.5f, o.y - 1, o.x + 3, o.y + 1);
    if (s.farRight) Solid(e, o.x + 5, o.y - 1, o.x + 7, o.y + 1);

    Object& climber = e.CreateObject("Climber");
    climber.GetTransform().SetPosition({o, 0});
    climber.GetTransform().SetEulerZ(c.angle);
    auto& climb = climber.AddComponent<AIInteriorClimb>();
    climb.Speed = 10;
    climb.GoesRightInitially = c.goesRight;
    climb.Awake();  // again, with the direction and speed set
    // Made before the update, so that it catches a "Stuck" line written during it.
    testing_support::TraceRecorder trace(e);
    climb.Update();

    EXPECT_EQ(climb.OnFloor(), s.below);
    EXPECT_EQ(climb.OnCeiling(), s.above);
    EXPECT_EQ(climb.OnLeftWall(), s.left);
    EXPECT_EQ(climb.OnRightWall(), s.right);
    // The long ray crosses the place of the near wall too, so a near wall on the right counts as
    // both touching and near.
    EXPECT_EQ(climb.NearRight(), s.right || s.farRight);
    EXPECT_EQ(climb.NearLeft(), s.left);
    // Compared exactly, not within a tolerance, because the table itself goes by exact angles.
    EXPECT_EQ(climber.GetTransform().EulerZ(), c.turnedTo);
    EXPECT_EQ(climb.LastDirection(), c.move);
    EXPECT_EQ(trace.Text().find("Stuck") != std::string::npos, c.stuck);
}

constexpr Surroundings Floor{true, false, false, false, false};
constexpr Surroundings FloorLeft{true, false, true, false, false};
constexpr Surroundings FloorRight{true, false, false, true, false};
constexpr Surroundings FloorBothSides{true, false, true, true, false};
constexpr Surroundings Ceiling{false, true, false, false, false};
constexpr Surroundings CeilingLeft{false, true, true, false, false};
constexpr Surroundings CeilingRight{false, true, false, true, false};
constexpr Surroundings Tunnel{true, true, false, false, false};
constexpr Surroundings FarRightOnly{false, false, false, false, true};

// Turning and climbing take separate frames: with a wall on the left, angle 0 going left becomes
// 270 without a move, and at 270 the next row moves by {0, 1}. A wall on the right at angle 0
// differs, as it turns to 90 and moves by {-1, 0} in the same frame. With both walls there is no
// such move, which shows that the left rule is taken.
INSTANTIATE_TEST_SUITE_P(
    Rows, InteriorClimbTableTest,
    ::testing::Values(
        TableCase{"StuckBetweenFloorAndCeiling", Tunnel, 0, true, 0, {0, 0}, true},
        TableCase{"FloorWallLeftLevelTurns", FloorLeft, 0, false, 270, {0, 0}},
        TableCase{"FloorWallLeftAt270GoingLeftGoesUpItsAxis", FloorLeft, 270, false, 270, {0, 1}},
        TableCase{"FloorWallLeftAt270GoingRightTurns", FloorLeft, 270, true, 0, {0, 0}},
        TableCase{"FloorWallLeftOtherAngleNothing", FloorLeft, 90, true, 90, {0, 0}},
        TableCase{"FloorBothWallsCountsAsLeft", FloorBothSides, 0, true, 90, {0, 0}},
        TableCase{"FloorWallRightLevelTurnsAndBacksOff", FloorRight, 0, true, 90, {-1, 0}},
        TableCase{"FloorWallRightAt90GoingRightGoes", FloorRight, 90, true, 90, {1, 0}},
        TableCase{"FloorWallRightAt90GoingLeftTurns", FloorRight, 90, false, 0, {0, 0}},
        TableCase{"FloorWallRightOtherAngleNothing", FloorRight, 180, true, 180, {0, 0}},
        TableCase{"FloorOnlyGoesItsWay", Floor, 0, false, 0, {-1, 0}},
        TableCase{"CeilingWallLeftAt270GoingLeftTurns", CeilingLeft, 270, false, 180, {0, 0}},
        TableCase{"CeilingWallLeftAt270GoingRightGoes", CeilingLeft, 270, true, 270, {0, 1}},
        TableCase{"CeilingWallLeftAt180GoingLeftGoes", CeilingLeft, 180, false, 180, {-1, 0}},
        TableCase{"CeilingWallLeftAt180GoingRightTurns", CeilingLeft, 180, true, 270, {0, 0}},
        TableCase{"CeilingWallLeftOtherAngleNothing", CeilingLeft, 0, true, 0, {0, 0}},
        TableCase{"CeilingWallRightTurns", CeilingRight, 0, true, 90, {0, 0}},
        TableCase{"CeilingOnlyGoesItsWay", Ceiling, 180, true, 180, {1, 0}},
        TableCase{"NothingNearNothing", FarRightOnly, 0, true, 0, {0, 0}},
        TableCase{"AnAngleOffTheQuarterTurnsMatchesNoAngleRow", FloorRight, 90.5f, true, 90.5f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InteriorClimbTest, AwayFromFloorAndCeilingItDoesNotMoveAndChangingDirectionReversesItsMove) {
    LevelObjectArena arena;
    Engine& e = *arena.engine;
    Object& climber = e.CreateObject("Climber");
    climber.GetTransform().SetPosition({300, 60, 0});
    auto& climb = climber.AddComponent<AIInteriorClimb>();
    climb.Speed = 10;
    climb.Awake();
    Step(e, 10);
    EXPECT_EQ(climber.GetTransform().Position().xy(), (Vec2{300, 60}));

    // The floor's top at 58.5 is 1.5 under the climber's centre, the same reach as in the table
    // test.
    Solid(e, 297, 57, 303, 58.5f);  // a floor appears under it
    Step(e);
    ASSERT_EQ(climb.LastDirection(), (Vec2{1, 0}));
    EXPECT_TRUE(climb.MovingRight());
    climb.ChangeDirection();
    EXPECT_FALSE(climb.MovingRight());
    // Read without a step in between: the change of direction reverses the last move at once.
    EXPECT_EQ(climb.LastDirection(), (Vec2{-1, 0}));
    climb.Disable();
    Step(e, 3);
    EXPECT_EQ(climb.LastDirection(), (Vec2{0, 0}));
}

}  // namespace
