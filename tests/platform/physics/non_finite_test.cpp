// NaN and infinity at the physics boundary: Box2D aborts the process on them (release builds
// too), so transforms and bodies refuse them and queries treat them as no query at all.
#include <gtest/gtest.h>

#include <limits>

#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Not a number at all: it compares unequal even to itself, so the tests below check results with
// isfinite or against plain zeros instead of comparing with it.
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// One bad write. It is handed both the object and its body, so a row can go through the transform,
// the body or, by way of the object, its parent.
struct Write {
    const char* name;
    std::function<void(Object&, Rigidbody2D&)> write;
};

void PrintTo(const Write& w, std::ostream* os) { *os << w.name; }

class NonFiniteWrites : public ::testing::TestWithParam<Write> {};

// Applies one bad write twice to a moving, turned crate that has a parent above it and a collider
// below it, then steps the world. Refusing must leave every value finite, keep the crate findable
// and log once for the object, not once for each write.
TEST_P(NonFiniteWrites, AreRefusedWithOneLogLineAndTheBodyKeepsWorking) {
    auto engine = MakeEngine({.registerContent = false});
    auto& physics = PhysicsWorld::Of(*engine);
    // The crate hangs under a parent because one row shrinks it through o.Parent(). The child with
    // its circle gives the step a second collider, whose place depends on the crate's transform.
    Object& parent = engine->CreateObject("parent");
    Object& o = engine->CreateObject("crate", &parent);
    o.GetTransform().SetPosition({2, 3, 0});
    o.GetTransform().SetEulerZ(90);
    auto& rb = o.AddComponent<Rigidbody2D>();
    // Without gravity and with velocity along x only, y has to stay at 3. That makes y the
    // coordinate that can be compared after the extra steps.
    rb.GravityScale = 0;
    rb.SetVelocity({1, 0});
    o.AddComponent<BoxCollider2D>();
    Object& child = engine->CreateObject("child", &o);
    child.GetTransform().SetLocalPosition({0, 2, 0});
    child.AddComponent<CircleCollider2D>();
    Step(*engine);
    Vec3 before = o.GetTransform().Position();

    // The second, identical write is what tests the log limit: a line for each write would make
    // the count 2.
    GetParam().write(o, rb);
    GetParam().write(o, rb);
    Step(*engine, 3);  // re-places colliders and steps the body: Box2D would abort here

    Vec3 now = o.GetTransform().Position();
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
    EXPECT_TRUE(std::isfinite(o.GetTransform().EulerZ()));
    EXPECT_TRUE(std::isfinite(o.GetTransform().LossyScale().x));
    // x is left out on purpose: the velocity changes it, and the row with the tiny parent scale
    // squeezes it from 2 to about 2e-30.
    EXPECT_NEAR(now.y, before.y, 1e-4);
    // Asks at the place read after the steps, not at the one from before, because the crate has
    // moved along x in the meantime.
    EXPECT_NE(physics.OverlapPoint({now.x, now.y}), nullptr) << "the body is still in the world";
    EXPECT_EQ(engine->GetLog().ErrorCount(), 1) << "one line per object, however many writes";
    // A second object gets its own line.
    engine->CreateObject("other").GetTransform().SetPosition({NaN, 0, 0});
    EXPECT_EQ(engine->GetLog().ErrorCount(), 2);
}

// The lambda at the end turns each row's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores. Rows cover the transform's setters, the body's
// methods and a plain assignment to GravityScale, which calls no Set method.
INSTANTIATE_TEST_SUITE_P(
    Table, NonFiniteWrites,
    ::testing::Values(Write{"NaNPosition", [](Object& o, Rigidbody2D&) { o.GetTransform().SetPosition({NaN, 1, 0}); }},
                      Write{"InfiniteLocalPosition",
                            [](Object& o, Rigidbody2D&) { o.GetTransform().SetLocalPosition({0, Inf, 0}); }},
                      Write{"NaNDepth", [](Object& o, Rigidbody2D&) { o.GetTransform().SetPosition({0, 0, NaN}); }},
                      Write{"TranslateByInfinity", [](Object& o, Rigidbody2D&) { o.GetTransform().Translate({Inf, 0, 0}); }},
                      Write{"NaNRotation", [](Object& o, Rigidbody2D&) { o.GetTransform().SetEulerZ(NaN); }},
                      Write{"RotateByInfinity", [](Object& o, Rigidbody2D&) { o.GetTransform().Rotate(-Inf); }},
                      Write{"NaNScale", [](Object& o, Rigidbody2D&) { o.GetTransform().SetLocalScale({NaN, 1, 1}); }},
                      Write{"InfiniteScale", [](Object& o, Rigidbody2D&) { o.GetTransform().SetLocalScale({1, Inf, 1}); }},
                      Write{"PositionUnderAZeroScaleParentOverflowing",
                            [](Object& o, Rigidbody2D&) {
                                // Both numbers are finite as written. The overflow comes from
                                // turning the world position into a local one: 1e30 / 1e-30 is
                                // 1e60, far above the float maximum of about 3.4e38, so checking
                                // only the argument would let infinity through.
                                o.Parent()->GetTransform().SetLocalScale({1e-30f, 1, 1});
                                o.GetTransform().SetPosition({1e30f, 3, 0});
                            }},
                      Write{"NaNVelocity", [](Object&, Rigidbody2D& rb) { rb.SetVelocity({NaN, 0}); }},
                      Write{"InfiniteAngularVelocity", [](Object&, Rigidbody2D& rb) { rb.SetAngularVelocity(Inf); }},
                      Write{"InfiniteForce", [](Object&, Rigidbody2D& rb) { rb.AddForce({0, Inf}); }},
                      Write{"NaNImpulse", [](Object&, Rigidbody2D& rb) { rb.AddImpulse({NaN, NaN}); }},
                      Write{"NaNMoveTarget", [](Object&, Rigidbody2D& rb) { rb.MovePosition({NaN, 0}); }},
                      Write{"NaNGravityScaleField", [](Object&, Rigidbody2D& rb) { rb.GravityScale = NaN; }},
                      Write{"InfiniteGravityScale", [](Object&, Rigidbody2D& rb) { rb.SetGravityScale(Inf); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One cast that has to come back empty. The radius is used by the circle casts only; the rays
// ignore it.
struct Cast {
    const char* name;
    Vec2 origin, direction;
    float distance, radius;
};

void PrintTo(const Cast& c, std::ostream* os) { *os << c.name; }

class DegenerateCasts : public ::testing::TestWithParam<Cast> {};

// Puts the same row through all four cast queries. The finite origins lie in gaps between walls: x
// = 3 is between the wall ending at 0.5 and the one starting at 5.5. That matters because a cast
// too short to move still reports a collider it starts in.
TEST_P(DegenerateCasts, ReturnTheEmptyHit) {
    auto engine = MakeEngine({.registerContent = false});
    auto& physics = PhysicsWorld::Of(*engine);
    // Colliders around the origins so a cast that reached Box2D would find them.
    for (Vec2 at : {Vec2{0, 0}, Vec2{1e7f, 0}, Vec2{1e7f + 4, 0}, Vec2{6, 0}}) {
        Object& o = engine->CreateObject("wall");
        o.GetTransform().SetPosition({at, 0});
        o.AddComponent<BoxCollider2D>().SetSize({1, 50});
    }
    Step(*engine);
    const Cast& c = GetParam();
    RaycastHit2D ray = physics.Raycast(c.origin, c.direction, c.distance);
    EXPECT_FALSE(ray);
    // The empty hit must hold plain zeros, so that nothing of a NaN or infinite input reaches a
    // caller who reads the point without testing the hit.
    EXPECT_EQ(ray.point, Vec2{});
    EXPECT_EQ(ray.distance, 0);
    EXPECT_TRUE(physics.RaycastAll(c.origin, c.direction, c.distance).empty());
    EXPECT_FALSE(physics.CircleCast(c.origin, c.radius, c.direction, c.distance));
    EXPECT_TRUE(physics.CircleCastAll(c.origin, c.radius, c.direction, c.distance).empty());
}

// The last two rows are finite but too short. Near 1e7 neighbouring floats are 1 apart, so adding
// 0.1 gives the start again. In the row at zero the end does differ from the start, but the
// squared length, 1e-60, underflows to 0 in a float.
INSTANTIATE_TEST_SUITE_P(
    Table, DegenerateCasts,
    ::testing::Values(Cast{"InfiniteDirectionX", {3, 0}, {Inf, 0}, 10, 0.5f},
                      Cast{"InfiniteDirectionBoth", {3, 0}, {-Inf, Inf}, 10, 0.5f},
                      Cast{"NaNDirection", {3, 0}, {NaN, 1}, 10, 0.5f},
                      Cast{"NaNOrigin", {NaN, 0}, {1, 0}, 10, 0.5f},
                      Cast{"InfiniteOrigin", {-Inf, 0}, {1, 0}, 10, 0.5f},
                      Cast{"NaNDistance", {3, 0}, {1, 0}, NaN, 0.5f},
                      Cast{"InfiniteRadius", {3, 0}, {0, 1}, 10, Inf},
                      Cast{"BelowTheFloatSpacingFarOut", {1e7f + 2, 0}, {1, 0}, 0.1f, 0.1f},
                      Cast{"BelowTheFloatSpacingAtZero", {3, 0}, {0, 1}, 1e-30f, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DegenerateCasts, TooShortToMoveIsTheZeroLengthCast) {
    // Like a zero-length cast it still reports the collider it starts in, at the origin.
    auto engine = MakeEngine({.registerContent = false});
    auto& physics = PhysicsWorld::Of(*engine);
    Object& o = engine->CreateObject("far wall");
    o.GetTransform().SetPosition({1e7f, 0, 0});
    o.AddComponent<BoxCollider2D>().SetSize({4, 4});
    Step(*engine);
    // 1e7 + 0.1 rounds back to 1e7, so both lengths describe the same cast and must give the same
    // hit. The start is the centre of the 4 by 4 box, well inside it.
    for (float distance : {0.0f, 0.1f}) {
        RaycastHit2D hit = physics.Raycast({1e7f, 0}, {1, 0}, distance);
        ASSERT_TRUE(hit) << distance;
        EXPECT_EQ(hit.point, Vec2(1e7f, 0));
        EXPECT_EQ(hit.distance, 0);
    }
}

TEST(DegenerateOverlaps, NonFiniteCentresAndSizesFindNothing) {
    auto engine = MakeEngine({.registerContent = false});
    auto& physics = PhysicsWorld::Of(*engine);
    // Stands at the origin, so the queries centred there would find it if their size were
    // accepted. Their empty answers come from the bad size and not from an empty place.
    engine->CreateObject("box").AddComponent<BoxCollider2D>();
    Step(*engine);
    EXPECT_EQ(physics.OverlapPoint({NaN, 0}), nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, Inf}, 1), nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, 0}, NaN), nullptr);
    EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, Inf).empty());
    EXPECT_EQ(physics.OverlapBox({NaN, NaN}, {1, 1}, 0), nullptr);
    EXPECT_TRUE(physics.OverlapBoxAll({0, 0}, {Inf, 1}, 0).empty());
    EXPECT_NE(physics.OverlapPoint({0, 0}), nullptr) << "finite queries still work";
}

}  // namespace
