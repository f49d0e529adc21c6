/*
 * Asks rays, circle casts and overlaps about small scenes whose answers can be worked out by hand.
 * Each test builds its own World, places colliders through its helpers and compares names,
 * pointers or distances; the helpers return references, so a test can change a collider and ask
 * again. Many tests never step the engine, so a query has to see new colliders and changed
 * transforms, layers and sizes by itself. The tests near the end let the solver or a component
 * move things and check that queries follow. Lists must come back by distance, with ties in
 * creation order.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

struct World {
    // Must stay declared before physics: members are initialised in declaration order, and the
    // reference below is taken from this engine.
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);

    // Takes the centre and the full size, not half extents: at {5, 0} with size {2, 2} the box
    // spans x from 4 to 6.
    BoxCollider2D& Box(const char* name, Vec2 at, Vec2 size, int layer = Layers::Default) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
    CircleCollider2D& Circle(const char* name, Vec2 at, float radius, int layer = Layers::Default) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at, 0});
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        return c;
    }
};

// Keeps the order of the hits, so one comparison checks both which colliders were found and how
// they were sorted. It dereferences each hit's object, so the list must hold real hits only.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.GetObject()->Name());
    return out;
}

std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> out;
    for (auto* c : hits) out.push_back(c->GetObject().Name());
    return out;
}

TEST(PhysicsQueries, RayHitsNearestSurfaceWithPointNormalDistanceFraction) {
    World w;
    w.Box("near", {5, 0}, {2, 2});
    w.Box("far", {10, 0}, {2, 2});
    // The direction has length 2 on purpose: distance must still come out in world units. The near
    // box's left side is at 5 - 1 = 4, so the distance is 4 and the fraction 4 / 20 = 0.2.
    auto hit = w.physics.Raycast({0, 0}, {2, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetObject()->Name(), "near");
    EXPECT_NEAR(hit.point.x, 4, 1e-4);
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-5);

    auto miss = w.physics.Raycast({0, 0}, {0, 1}, 20);
    EXPECT_FALSE(miss);
    EXPECT_EQ(miss.point, Vec2(0, 0));
    EXPECT_EQ(miss.distance, 0);
    EXPECT_FALSE(w.physics.Raycast({0, 0}, {1, 0}, 3.9f)) << "the ray ends short of the box";
}

// A ray that starts inside a collider reports it at once: distance 0, point = origin.
struct InsideCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    const char* expected;  // "" for a miss
};
void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }
class InsideOrigin : public ::testing::TestWithParam<InsideCase> {};

// Along y = 0 the box spans x from -1 to 1, the wall 4.5 to 5.5 and the circle 9 to 11. Some rays
// would go on to reach the wall, others point away from it; the collider around the origin has to
// win in both cases.
TEST_P(InsideOrigin, ReportsTheColliderAtDistanceZero) {
    World w;
    w.Box("box", {0, 0}, {2, 2});
    w.Circle("circle", {10, 0}, 1);
    w.Box("wall", {5, 0}, {1, 10});
    const auto& c = GetParam();
    auto hit = w.physics.Raycast(c.origin, c.direction, c.distance);
    // Looks at the first character only: an empty expected name marks a row that must miss.
    if (!*c.expected) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetObject()->Name(), c.expected);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.fraction, 0);
    // Compared exactly, because the origin itself is to be handed back and not a point computed
    // from it.
    EXPECT_EQ(hit.point, c.origin);
}

// A zero distance or a zero direction still reports the collider around the origin. The last row
// starts at x = 2, in the gap between box and wall, and so finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, InsideOrigin,
    ::testing::Values(InsideCase{"BoxTowardsWall", {0.5f, 0}, {1, 0}, 10, "box"},
                      InsideCase{"BoxAwayFromWall", {0.5f, 0.5f}, {-1, 0}, 10, "box"},
                      InsideCase{"CircleTowardsWall", {10.2f, 0}, {-1, 0}, 10, "circle"},
                      InsideCase{"ZeroDistanceInside", {0, 0}, {1, 0}, 0, "box"},
                      InsideCase{"ZeroDirectionInside", {0, 0}, {0, 0}, 5, "box"},
                      InsideCase{"ZeroDistanceOutside", {2, 0}, {1, 0}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The letters in the names give the expected order, while the boxes are made in the order c, a, b,
// d, so an unsorted list would fail. The near sides are at 3.5 for both b and d and at 7.5 for c;
// the box named beyond starts at 29.5, past the ray's length of 20.
TEST(PhysicsQueries, RaycastAllSortsByDistanceThenCreationOrderAndIncludesInside) {
    World w;
    w.Box("c_third", {8, 0}, {1, 1});
    w.Box("a_inside", {0, 0}, {2, 2});
    w.Box("b_second", {4, 0}, {1, 1});
    w.Box("d_twin_of_b", {4, 0}, {1, 1});  // same surface, made later
    w.Box("beyond", {30, 0}, {1, 1});
    auto hits = w.physics.RaycastAll({0, 0}, {1, 0}, 20);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"a_inside", "b_second", "d_twin_of_b", "c_third"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4);
    EXPECT_NEAR(hits[3].distance, 7.5f, 1e-4);
    EXPECT_TRUE(w.physics.RaycastAll({0, 5}, {1, 0}, 20).empty());
}

// The disabled box spans x from 0.75 to 1.25 and the inactive one 1.25 to 1.75. Both are on the
// cable's layer and in the ray's way, so only their state can keep them out of the list.
TEST(PhysicsQueries, MaskLayerNineteenTriggersAndDisabledColliders) {
    World w;
    auto& cable = w.Box("cable", {2, 0}, {2, 2}, Layers::Foreground);
    auto& trigger = w.Box("trigger", {5, 0}, {1, 1}, Layers::Hazards);
    trigger.SetTrigger(true);
    auto& off = w.Box("off", {1, 0}, {0.5f, 0.5f}, Layers::Foreground);
    off.SetEnabled(false);
    Object& inactive = w.Box("inactive", {1.5f, 0}, {0.5f, 0.5f}, Layers::Foreground).GetObject();
    inactive.SetActive(false);

    std::uint32_t foreground = Layers::GetMask("Foreground");
    // Ties the name to its number: the mask for layer 19 is the single bit 1 << 19.
    EXPECT_EQ(foreground, 1u << 19);
    auto hits = w.physics.RaycastAll({0, 0}, {1, 0}, 10, foreground);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"cable"}));
    EXPECT_EQ(w.physics.Raycast({0, 0}, {1, 0}, 10, Layers::Bit(Layers::Hazards)).collider, &trigger)
        << "queries see triggers";
    EXPECT_FALSE(w.physics.Raycast({0, 0}, {1, 0}, 10, Layers::Bit(Layers::Platforms)));

    cable.GetObject().SetLayer(Layers::Platforms);
    EXPECT_FALSE(w.physics.Raycast({0, 0}, {1, 0}, 10, foreground)) << "the layer is read at query time";
    EXPECT_EQ(w.physics.Raycast({0, 0}, {1, 0}, 10, Layers::Bit(Layers::Platforms)).collider, &cable)
        << "and the new layer's queries find it";
    // Enabling it again must bring it back without a step. By now the cable is on another layer
    // and the inactive box is still out, so it is the only one left to hit.
    off.SetEnabled(true);
    EXPECT_EQ(w.physics.Raycast({0, 0}, {1, 0}, 10, foreground).collider, &off);
}

// After the single step below, each transform write is followed directly by a query, so the shapes
// have to be brought up to date by the query or the write and not by the next step.
TEST(PhysicsQueries, TransformWritesAreSeenByTheNextQuery) {
    World w;
    auto& box = w.Box("mover", {5, 0}, {1, 1});
    Object& parent = w.engine->CreateObject("parent");
    Object& child = w.engine->CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    Step(*w.engine);

    box.GetTransform().SetPosition({0, 5, 0});
    // Compares objects instead of expecting a miss, because the ray still meets the child's
    // circle, which spans x from 0.5 to 1.5 at this moment.
    EXPECT_FALSE(w.physics.Raycast({0, 0}, {1, 0}, 10, Layers::All).GetObject() == &box.GetObject());
    EXPECT_EQ(w.physics.OverlapPoint({0, 5}), &box);

    // Each write to the parent moves the child, whose local position stays (1, 0). It stands at
    // (1, -5) after the move, at (0, -4) after the quarter turn and at (0, -2) after scaling by 3,
    // where its radius of 0.5 has become 1.5 and its width 3.
    parent.GetTransform().SetPosition({0, -5, 0});
    EXPECT_EQ(w.physics.OverlapPoint({1, -5})->GetObject().Name(), "child") << "children's shapes follow";
    parent.GetTransform().SetLocalEulerZ(90);
    EXPECT_EQ(w.physics.OverlapPoint({0, -4})->GetObject().Name(), "child");
    parent.GetTransform().SetLocalScale({3, 3, 1});
    Collider2D* c = w.physics.OverlapPoint({0, -2});
    ASSERT_NE(c, nullptr) << "scale moves and grows the child's shape";
    EXPECT_NEAR(c->Bounds().width, 3, 1e-4);
}

TEST(PhysicsQueries, FlippedScaleMirrorsOffsets) {
    World w;
    auto& box = w.Box("flip", {0, 0}, {1, 1});
    box.SetOffset({2, 0});
    EXPECT_EQ(w.physics.OverlapPoint({2, 0}), &box);
    box.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(w.physics.OverlapPoint({2, 0}), nullptr);
    EXPECT_EQ(w.physics.OverlapPoint({-2, 0}), &box);
    // Mirroring must not give a negative width: the box is centred at -2 and x is its left side,
    // -2 - 0.5 = -2.5.
    Rect b = box.Bounds();
    EXPECT_NEAR(b.x, -2.5f, 1e-4);
    EXPECT_NEAR(b.width, 1, 1e-4);
    box.SetSize({2, 4});
    EXPECT_NEAR(box.Bounds().height, 4, 1e-4) << "the size changes at run time";
}

// The box on the other layer is the closest one, so it would lead the list if the mask were
// ignored. The two middle boxes mirror each other across the centre, which makes a tie that only
// creation order can settle.
TEST(PhysicsQueries, OverlapsReportByDistanceThenCreationOrder) {
    World w;
    w.Box("far", {6, 0}, {1, 1}, Layers::Foreground);
    w.Box("near", {2, 0}, {1, 1}, Layers::Foreground);
    w.Box("middle", {0, -4}, {1, 1}, Layers::Foreground);
    w.Box("middle_twin", {0, 4}, {1, 1}, Layers::Foreground);
    w.Box("other_layer", {1, 0}, {1, 1}, Layers::Platforms);
    auto all = w.physics.OverlapCircleAll({0, 0}, 10, Layers::Bit(Layers::Foreground));
    EXPECT_EQ(Names(all), (std::vector<std::string>{"near", "middle", "middle_twin", "far"}));
    EXPECT_EQ(w.physics.OverlapCircle({0, 0}, 10, Layers::Bit(Layers::Foreground))->GetObject().Name(), "near");
    // This box spans x from 2 to 3 and y from -0.5 to 4.5. It overlaps the near box, which ends at
    // x = 2.5, and passes to the right of the upper middle one, which ends at x = 0.5.
    EXPECT_EQ(Names(w.physics.OverlapBoxAll({2.5f, 2}, {1, 5}, 0)), (std::vector<std::string>{"near"}));
    EXPECT_EQ(w.physics.OverlapBox({0, 0}, {0.5f, 0.5f}, 0), nullptr);
    // Turned by 45 degrees, the corner reaches 0.25 * 1.414, about 0.35, along x. That is still
    // short of the closest box, which starts at 0.5.
    EXPECT_EQ(w.physics.OverlapBox({0, 0}, {0.5f, 0.5f}, 45, Layers::All), nullptr);

    // A circle cast that goes nowhere is the same overlap, hits at distance 0.
    auto cast = w.physics.CircleCastAll({0, 0}, 10, {1, 0}, 0, Layers::Bit(Layers::Foreground));
    EXPECT_EQ(Names(cast), Names(all));
    for (auto& h : cast) EXPECT_EQ(h.distance, 0);
    EXPECT_EQ(w.physics.CircleCast({0, 0}, 10, {1, 0}, 0, Layers::Bit(Layers::Foreground)).GetObject()->Name(),
              "near");
    EXPECT_FALSE(w.physics.CircleCast({20, 20}, 1, {1, 0}, 0));
}

// The distance is how far the centre travels, while the point lies on the surface. The floor's top
// is at -5 + 1 = -4, so a circle of radius 1 stops with its centre at -3, after 3 units. A length
// of 2.5 therefore has to miss.
TEST(PhysicsQueries, CircleCastStopsAtTheSurface) {
    World w;
    w.Box("floor", {0, -5}, {20, 2});
    w.Box("start", {10, 10}, {2, 2});
    auto hit = w.physics.CircleCast({0, 0}, 1, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.GetObject()->Name(), "floor");
    EXPECT_NEAR(hit.distance, 3, 0.02);
    EXPECT_NEAR(hit.point.y, -4, 0.02);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3);
    EXPECT_FALSE(w.physics.CircleCast({0, 0}, 1, {0, -1}, 2.5f));
    // The centre is outside the box, whose top is at 11, but the circle reaches down to 10.5 and
    // so overlaps it from the start. The hit then gives the cast's origin as its point, not a
    // place on the box.
    auto inside = w.physics.CircleCast({10, 11.5f}, 1, {1, 0}, 10);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.GetObject()->Name(), "start");
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, Vec2(10, 11.5f));
}

}  // namespace

namespace {

TEST(PhysicsShapes, PolygonsEdgesAndDebugRays) {
    World w;
    Object& l = w.engine->CreateObject("ell");
    // An L shape: not convex, so it is split; its notch stays empty.
    l.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    EXPECT_EQ(w.physics.OverlapPoint({3, 0.5f}), l.GetComponent<PolygonCollider2D>());
    EXPECT_EQ(w.physics.OverlapPoint({0.5f, 3}), l.GetComponent<PolygonCollider2D>());
    EXPECT_EQ(w.physics.OverlapPoint({3, 3}), nullptr);
    // Starts in the empty notch and runs left to the inner side of the upright arm at x = 1. A
    // shape filled in to its convex outline would not give this point.
    auto hit = w.physics.Raycast({3, 3}, {-1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1, 1e-4);

    Object& ramp = w.engine->CreateObject("ramp");
    ramp.GetTransform().SetPosition({10, 0, 0});
    ramp.AddComponent<EdgeCollider2D>().SetPoints({{0, 0}, {2, 2}, {4, 2}});
    // The edge's points become (10, 0), (12, 2) and (14, 2) in the world. At x = 13 the ray comes
    // down on the flat part, hence height 2 and a normal straight up.
    auto down = w.physics.Raycast({13, 5}, {0, -1}, 10);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.GetObject(), &ramp);
    EXPECT_NEAR(down.point.y, 2, 1e-4);
    EXPECT_NEAR(down.normal.y, 1, 1e-4);

    // Drawn before the shapes so that it is the first debug line, which is the one checked by
    // index below.
    w.physics.DrawRay({0, 0}, {1, 0}, Color::Red());
    w.physics.DrawShapes(Color::Green());
    ASSERT_GT(w.physics.DebugLines().size(), 1u);
    EXPECT_EQ(w.physics.DebugLines()[0].to, Vec2(1, 0));
    Step(*w.engine);
    EXPECT_TRUE(w.physics.DebugLines().empty()) << "cleared every frame";
}

}  // namespace

namespace {

// Moves its object inside a physics step and casts at once, as the character controller does.
class MoveAndLook : public Component {
public:
    // Both flags start at the failing value, so the test cannot pass if FixedUpdate never runs.
    bool sawNewPlace = false, sawOldPlace = true;
    void FixedUpdate() override {
        auto& physics = PhysicsWorld::Of(GetEngine());
        GetTransform().SetPosition({0, 10, 0});
        sawNewPlace = physics.Raycast({-5, 10}, {1, 0}, 10).GetObject() == &GetObject();
        sawOldPlace = physics.OverlapPoint({0, 0}) != nullptr;
    }
};

// Queries keep their own copy of the broad phase; what the solver moves must move there too.
TEST(PhysicsQueries, BodiesMovedByTheSolverAreFoundWhereTheyAre) {
    World w;
    auto& falling = w.Box("falling", {0, 0}, {1, 1});
    falling.GetObject().AddComponent<Rigidbody2D>();
    // On a layer of its own, so that the masked ray below can only find this box.
    auto& sliding = w.Box("sliding", {10, 0}, {1, 1}, Layers::Enemies);
    auto& kinematic = sliding.GetObject().AddComponent<Rigidbody2D>();
    kinematic.SetBodyType(BodyType::Kinematic);
    kinematic.SetVelocity({6, 0});
    for (int i = 0; i < 60; ++i) Step(*w.engine);

    Vec2 fell = falling.GetTransform().Position().xy();
    // Makes sure the box has fallen clear of its start. If it still covered the origin, the check
    // that the old place is empty would mean nothing; the same goes for the sliding box further
    // down.
    ASSERT_LT(fell.y, -3);
    EXPECT_EQ(w.physics.OverlapPoint(fell), &falling);
    EXPECT_EQ(w.physics.OverlapPoint({0, 0}), nullptr);
    Vec2 slid = sliding.GetTransform().Position().xy();
    ASSERT_GT(slid.x, 14);
    EXPECT_EQ(w.physics.Raycast({slid.x, 5}, {0, -1}, 10, Layers::Bit(Layers::Enemies)).collider, &sliding);
    // Covers every layer at the sliding box's old place, so a copy left behind under any of them
    // would show up. The falling box is no obstacle, as it stays near x = 0.
    EXPECT_FALSE(w.physics.Raycast({10, 5}, {0, -1}, 10, Layers::All));
}

// The engine steps once and the component does its own asking during that step; the test only
// reads the flags afterwards. Asking from here would come too late to show that the write was seen
// within the step.
TEST(PhysicsQueries, AWriteInsideAStepIsSeenByTheNextQueryOfThatStep) {
    World w;
    auto& box = w.Box("walker", {0, 0}, {1, 1});
    auto& probe = box.GetObject().AddComponent<MoveAndLook>();
    Step(*w.engine);
    EXPECT_TRUE(probe.sawNewPlace);
    EXPECT_FALSE(probe.sawOldPlace);
}

}  // namespace
