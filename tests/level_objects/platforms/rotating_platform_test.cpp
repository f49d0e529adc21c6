/*
 * Runs a platform around a pivot in small scenes and compares its path with a square whose corners
 * lie one radius from the pivot on both axes. Each test registers a scene callback, loads the
 * scene, looks the platform up by name and then advances the engine with Step, at 60 steps per
 * second. The platform is told its pivot only through a layer mask, so a scene that puts nothing
 * on that layer exercises the case without a pivot.
 */
#include <gtest/gtest.h>

#include "level_objects/platforms/rotating_platform.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using game::RotatingPlatform;

namespace {

// SetLayer takes this number itself, while the platform's PivotLayer field takes a mask, hence
// Layers::Bit wherever it is assigned.
constexpr int PivotLayer = 21;

struct LoopCase {
    Vec2 placed;  // relative to the pivot at (10, 10)
    // The side chosen at scene start, as the log reports it. The field targetState is already one
    // further by the time the test reads it.
    int side;
    Vec2 corner;       // where it jumps at scene start
    Vec2 firstMove;    // direction of travel once the corner's side has advanced
};

TEST(RotatingPlatformTest, StartsOnTheSideItIsPlacedAndRunsTheLoop) {
    // With the pivot at (10, 10) and radius 2, every corner is 10 plus or minus 2 on each axis, so
    // side 0 starts at (12, 8). A platform placed exactly on the pivot has no direction to go by
    // and counts as side 3, like one placed below.
    for (LoopCase c : {LoopCase{{1.5f, 0.5f}, 0, {12, 8}, {-1, 0}}, LoopCase{{0, 2}, 1, {8, 8}, {0, 1}},
                       LoopCase{{0, -2}, 3, {12, 12}, {0, -1}}, LoopCase{{0, 0}, 3, {12, 12}, {0, -1}},
                       LoopCase{{-1, 0}, 2, {8, 12}, {1, 0}}}) {
        auto engine = testing_support::MakeEngine();
        engine->RegisterScene("Loop", [c](Engine& e) {
            Object& pivot = e.CreateObject("Pivot");
            pivot.SetLayer(PivotLayer);
            pivot.GetTransform().SetPosition({10, 10, 0});
            pivot.AddComponent<CircleCollider2D>().Radius = 0.2f;
            Object& o = e.CreateObject("Loop");
            // The depth of 5 differs from the pivot's 0, so the later comparisons also show that
            // the platform keeps its own z.
            o.GetTransform().SetPosition({10 + c.placed.x, 10 + c.placed.y, 5});
            auto& loop = o.AddComponent<RotatingPlatform>();
            loop.PivotLayer = Layers::Bit(PivotLayer);
            loop.Radius = 2;
            loop.Speed = 3;
        });
        engine->LoadScene("Loop");
        Object* o = engine->Find("Loop");
        auto* loop = o->GetComponent<RotatingPlatform>();
        testing_support::Step(*engine);  // scene start, then the first step reaches the corner
        EXPECT_EQ(o->GetTransform().Position(), (Vec3{c.corner, 5})) << c.side;
        EXPECT_TRUE(engine->GetLog().Contains("Target state is " + std::to_string(c.side))) << c.side;
        EXPECT_TRUE(engine->GetLog().Contains("Pivot pos is "));
        // Reaching the corner advances the side, and the remainder wraps side 3 round to 0.
        EXPECT_EQ(loop->targetState, (c.side + 1) % 4);
        testing_support::Step(*engine);
        Vec3 moved = o->GetTransform().Position() - Vec3{c.corner, 5};
        // One step covers speed 3 times 1/60 s, which is 0.05 units along a single axis.
        EXPECT_NEAR(moved.x, c.firstMove.x * 3 / 60.0f, 1e-5f) << c.side;
        EXPECT_NEAR(moved.y, c.firstMove.y * 3 / 60.0f, 1e-5f) << c.side;
        EXPECT_EQ(loop->Direction, (Vec3{c.firstMove, 0}));
    }
}

TEST(RotatingPlatformTest, FullLoopComesBackToItsCorner) {
    auto engine = testing_support::MakeEngine();
    engine->RegisterScene("Loop", [](Engine& e) {
        Object& pivot = e.CreateObject("Pivot");
        pivot.SetLayer(PivotLayer);
        pivot.AddComponent<CircleCollider2D>().Radius = 0.2f;
        Object& o = e.CreateObject("Loop");
        o.GetTransform().SetPosition({1, 0, 0});
        auto& loop = o.AddComponent<RotatingPlatform>();
        loop.PivotLayer = Layers::Bit(PivotLayer);
        loop.Radius = 1;
        loop.Speed = 2;
    });
    engine->LoadScene("Loop");
    Object* o = engine->Find("Loop");
    // Both start values lie outside the path, so the first step replaces them.
    float minX = 9, maxY = -9;
    // 400 steps at 2/60 units cover about 13.3 units. The square has a perimeter of 8, so every
    // side is travelled at least once.
    for (int i = 0; i < 400; ++i) {
        testing_support::Step(*engine);
        minX = std::min(minX, o->GetTransform().Position().x);
        maxY = std::max(maxY, o->GetTransform().Position().y);
    }
    // A side may overshoot its corner by less than one step before it is snapped back.
    EXPECT_NEAR(minX, -1, 2 / 60.0f);
    EXPECT_NEAR(maxY, 1, 2 / 60.0f);
}

TEST(RotatingPlatformTest, WithoutAPivotItJumpsToTheOriginAndStays) {
    auto engine = testing_support::MakeEngine();
    engine->RegisterScene("Loop", [](Engine& e) {
        Object& o = e.CreateObject("Loop");
        o.GetTransform().SetPosition({4, 3, 0});
        o.AddComponent<RotatingPlatform>().PivotLayer = Layers::Bit(PivotLayer);
    });
    engine->LoadScene("Loop");
    Object* o = engine->Find("Loop");
    auto* loop = o->GetComponent<RotatingPlatform>();
    testing_support::Step(*engine);
    int side = loop->targetState;
    testing_support::Step(*engine);
    // The side still advances in the second step while the position stays at the origin, so an
    // unchanged position does not mean the platform is idle.
    EXPECT_EQ(loop->targetState, (side + 1) % 4);
    EXPECT_EQ(o->GetTransform().Position(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(engine->GetLog().Contains("Pivot pos is "));
}

}  // namespace
