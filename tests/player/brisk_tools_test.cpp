/*
 * Checks the game's static helpers against a real engine: ray casts are compared with the same
 * query made on the physics world, and the timestamped log line is searched for in the engine's
 * log. The movement helpers return routines, so a test starts them on a Host component and steps
 * the engine until the routine ends or a frame cap is hit. Each test builds its own engine, so no
 * state carries over between them.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "player/brisk_tools.h"
#include "support/test_engine.h"

using namespace platform;
using game::BriskTools;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// An empty component, needed because routines are started and queried through a component.
class Host : public Component {};

// The box is 1 wide and 4 tall, so a wall centred at x 5 has its near face at 4.5 and crosses the
// x axis, where the rays run.
Object& Wall(Engine& engine, Vec2 centre) {
    Object& o = engine.CreateObject("Wall");
    o.SetLayer(Layers::Platforms);
    o.GetTransform().SetPosition({centre, 0});
    o.AddComponent<BoxCollider2D>().SetSize({1, 4});
    return o;
}

TEST(BriskToolsTest, RayCastsDrawTheirRayAndReturnWhatPhysicsGives) {
    auto engine = MakeEngine();
    Wall(*engine, {5, 0});
    Wall(*engine, {8, 0});
    auto& physics = PhysicsWorld::Of(*engine);
    // Starts the line count from zero, since the checks below count lines exactly.
    physics.ClearDebugLines();
    const std::uint32_t mask = Layers::Bit(Layers::Platforms);

    RaycastHit2D hit = BriskTools::BriskRayCast(*engine, {0, 0}, {1, 0}, 10, mask, false, Color::Red());
    RaycastHit2D direct = physics.Raycast({0, 0}, {1, 0}, 10, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, direct.collider);
    EXPECT_FLOAT_EQ(hit.distance, direct.distance);
    // Still one line after two casts: the direct physics query draws nothing, so the line comes
    // from the helper.
    ASSERT_EQ(physics.DebugLines().size(), 1u);
    EXPECT_EQ(physics.DebugLines()[0].from, (Vec2{0, 0}));
    // The line runs the full 10 units and does not stop at the wall's face at 4.5.
    EXPECT_EQ(physics.DebugLines()[0].to, (Vec2{10, 0}));
    EXPECT_EQ(physics.DebugLines()[0].color, Color::Red());

    auto all = BriskTools::BriskRaycastAll(*engine, {0, 0}, {1, 0}, 10, mask, true, Color::Green());
    auto directAll = physics.RaycastAll({0, 0}, {1, 0}, 10, mask);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(directAll.size(), 2u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].collider, directAll[i].collider);
    EXPECT_EQ(physics.DebugLines().size(), 2u);

    // Straight up from the origin passes left of both walls. A miss converts to false and keeps a
    // zero point.
    RaycastHit2D miss = BriskTools::BriskRayCast(*engine, {0, 0}, {0, 1}, 3, mask);
    EXPECT_FALSE(miss);
    EXPECT_EQ(miss.point, (Vec2{0, 0}));
    EXPECT_TRUE(BriskTools::BriskRaycastAll(*engine, {0, 0}, {0, 1}, 3, mask).empty());
}

TEST(BriskToolsTest, DebugLogTimeWritesGameTimeThenMessage) {
    auto engine = MakeEngine();
    // 30 frames of 1/60 s put the game time at 0.5, the prefix looked for below.
    Step(*engine, 30);
    BriskTools::DebugLogTime(*engine, "hello");
    EXPECT_TRUE(engine->GetLog().Contains("0.5 hello"));
}

struct MoveFromToCase {
    float time, approximation;
    int maxFrames;
    float within;  // distance to b at the end
};

TEST(BriskToolsTest, MoveFromToEndsAtTheTargetForEveryStopDistance) {
    // A positive stop distance may end the move up to 0.05 short; zero or a negative one must land
    // on the target. A time of zero or less must finish within one frame.
    for (MoveFromToCase c : {MoveFromToCase{0.5f, 0.05f, 40, 0.05f}, MoveFromToCase{0.5f, 0, 40, 0},
                             MoveFromToCase{0.5f, -1, 40, 0}, MoveFromToCase{0, 0.05f, 1, 0},
                             MoveFromToCase{-1, 0, 1, 0}}) {
        auto engine = MakeEngine();
        Object& o = engine->CreateObject("Block");
        Host& host = o.AddComponent<Host>();
        RoutineHandle h = host.StartRoutine(BriskTools::MoveFromTo(&o, {0, 0, 0}, {2, 1, 0}, c.time, c.approximation));
        int frames = 0;
        // The cap turns a routine that never ends into a failed check instead of a hang.
        while (host.IsRoutineRunning(h) && frames < 200) {
            Step(*engine);
            ++frames;
        }
        EXPECT_FALSE(host.IsRoutineRunning(h)) << c.time << " " << c.approximation;
        EXPECT_LE(frames, c.maxFrames) << c.time << " " << c.approximation;
        EXPECT_LE(Vec3::Distance(o.GetTransform().Position(), {2, 1, 0}), c.within + 1e-5f)
            << c.time << " " << c.approximation;
    }
}

TEST(BriskToolsTest, MoveEasesTowardTheTargetWithoutSettingIt) {
    auto engine = MakeEngine();
    Object& o = engine->CreateObject("Block");
    Host& host = o.AddComponent<Host>();
    RoutineHandle h = host.StartRoutine(BriskTools::Move(&o, 0.5f, {3, 0, 0}));
    int frames = 0;
    while (host.IsRoutineRunning(h) && frames < 100) {
        Step(*engine);
        ++frames;
    }
    // 0.5 s is 30 frames; one frame of slack covers how the start and end frames are counted.
    EXPECT_NEAR(frames, 30, 1);
    float x = o.GetTransform().LocalPosition().x;
    EXPECT_GT(x, 2.99f);
    EXPECT_LT(x, 3.0f);

    // No duration: the target at once, and no 0/0.
    Object& p = engine->CreateObject("Other");
    Host& other = p.AddComponent<Host>();
    other.StartRoutine(BriskTools::Move(&p, 0, {1, 2, 3}));
    // Checked without a step in between, so the routine's first part has to run inside
    // StartRoutine.
    EXPECT_EQ(p.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
}

TEST(BriskToolsTest, MovesEndWhenTheirTargetIsDestroyed) {
    auto engine = MakeEngine();
    // The routines live on a separate object, so destroying the block does not take their host
    // away and they must notice the loss themselves.
    Object& host = engine->CreateObject("Host");
    Host& h = host.AddComponent<Host>();
    Object& o = engine->CreateObject("Block");
    RoutineHandle a = h.StartRoutine(BriskTools::MoveFromTo(&o, {0, 0, 0}, {9, 0, 0}, 1, 0.05f));
    RoutineHandle b = h.StartRoutine(BriskTools::Move(&o, 1, {9, 0, 0}));
    // Three frames into one-second moves, so both are still under way when the block goes.
    Step(*engine, 3);
    engine->Destroy(o);
    Step(*engine, 3);
    EXPECT_FALSE(h.IsRoutineRunning(a));
    EXPECT_FALSE(h.IsRoutineRunning(b));
}

}  // namespace
