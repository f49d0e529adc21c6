#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A collider whose scale changes keeps its shapes when building them again would give the same
// ones (a trigger box centred on its object's axis, mirrored: a walker turning round), and is
// built again otherwise. Either way it must stand exactly where a collider built at the new
// scale from the start stands, and answer the same queries.
struct ScaleCase {
    const char* name;
    bool circle;
    Vec2 offset;
    bool trigger;
    bool body;
    Vec3 scale;  // the new scale
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class MirroredTrigger : public ::testing::TestWithParam<ScaleCase> {};

Collider2D& Make(Engine& engine, const ScaleCase& c, Vec3 scale, const std::string& name) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition({3, -2, 0});
    o.GetTransform().SetLocalScale(scale);
    Collider2D* collider = nullptr;
    if (c.circle) {
        auto& circle = o.AddComponent<CircleCollider2D>();
        circle.Radius = 0.4f;
        collider = &circle;
    } else {
        auto& box = o.AddComponent<BoxCollider2D>();
        box.Size = {1.3f, 1.75f};
        collider = &box;
    }
    collider->Offset = c.offset;
    collider->IsTrigger = c.trigger;
    if (c.body) o.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    return *collider;
}

TEST_P(MirroredTrigger, StandsWhereOneBuiltAtTheNewScaleStands) {
    const ScaleCase& c = GetParam();
    auto engine = MakeEngine({.registerContent = false});
    Collider2D& turned = Make(*engine, c, {1, 1, 1}, "turned");
    Step(*engine, 1);
    (void)turned.Bounds();
    turned.GetTransform().SetLocalScale(c.scale);
    Rect now = turned.Bounds();
    turned.GetObject().SetLayer(2);  // out of the fresh one's way for the point tests

    Collider2D& fresh = Make(*engine, c, c.scale, "fresh");
    Step(*engine, 1);
    Rect expected = fresh.Bounds();
    EXPECT_EQ(now.x, expected.x);
    EXPECT_EQ(now.y, expected.y);
    EXPECT_EQ(now.width, expected.width);
    EXPECT_EQ(now.height, expected.height);

    PhysicsWorld& physics = PhysicsWorld::Of(*engine);
    for (float dx = -1.5f; dx <= 1.5f; dx += 0.25f)
        for (float dy = -1.5f; dy <= 1.5f; dy += 0.25f) {
            Vec2 p{3 + dx, -2 + dy};
            EXPECT_EQ(physics.OverlapPoint(p, Layers::Bit(2)) != nullptr,
                      physics.OverlapPoint(p, Layers::Bit(0)) != nullptr)
                << p.x << ", " << p.y;
            RaycastHit2D a = physics.Raycast({p.x, p.y + 3}, {0, -1}, 6, Layers::Bit(2));
            RaycastHit2D b = physics.Raycast({p.x, p.y + 3}, {0, -1}, 6, Layers::Bit(0));
            EXPECT_EQ(a.point, b.point);
            EXPECT_EQ(a.normal, b.normal);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirroredTrigger,
    ::testing::Values(ScaleCase{"CentredTriggerBoxOnABodyMirrored", false, {0, -0.125f}, true, true, {-1, 1, 1}},
                      ScaleCase{"CentredTriggerBoxUpsideDown", false, {0, 0}, true, false, {1, -1, 1}},
                      ScaleCase{"CentredTriggerBoxBothWays", false, {0, 0.2f}, true, true, {-1, -1, 1}},
                      ScaleCase{"OffCentreTriggerBoxMirrored", false, {0.3f, 0}, true, true, {-1, 1, 1}},
                      ScaleCase{"TriggerBoxStretched", false, {0, 0}, true, true, {2, 1, 1}},
                      ScaleCase{"SolidBoxMirrored", false, {0, 0}, false, false, {-1, 1, 1}},
                      ScaleCase{"TriggerCircleMirrored", true, {0, 0.1f}, true, true, {-1, 1, 1}},
                      ScaleCase{"OffCentreTriggerCircleMirrored", true, {0.25f, 0}, true, false, {-1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A guard turning round every step beside a player keeps touching it: no exit, no new enter.
class Counter : public Component {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

TEST(MirroredTriggerTest, TurningEveryStepKeepsThePairTouching) {
    auto engine = MakeEngine({.registerContent = false});
    ScaleCase guard{"guard", false, {0, -0.125f}, true, true, {-1, 1, 1}};
    Collider2D& g = Make(*engine, guard, {1, 1, 1}, "guard");
    Object& player = engine->CreateObject("player");
    player.GetTransform().SetPosition({3.5f, -2, 0});
    auto& box = player.AddComponent<BoxCollider2D>();
    box.IsTrigger = true;
    auto& counter = player.AddComponent<Counter>();
    Step(*engine, 1);
    ASSERT_EQ(counter.enters, 1);
    for (int i = 0; i < 10; ++i) {
        Vec3 s = g.GetTransform().LocalScale();
        g.GetTransform().SetLocalScale({-s.x, s.y, s.z});
        Step(*engine, 1);
        EXPECT_TRUE(g.IsTouching(box)) << i;
    }
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.exits, 0);
}

}  // namespace
