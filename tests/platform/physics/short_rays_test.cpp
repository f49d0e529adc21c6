// Short rays are answered from the shapes gathered around where they are cast, kept while
// nothing on the mask's layers changes. Every change must reach the next ray, and a short
// ray must find what a long ray along the same line finds within its reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr std::uint32_t Mask = Layers::Bit(Layers::Platforms);

struct Ground {
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);

    BoxCollider2D& Box(const std::string& name, Vec2 at, Vec2 size) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(Layers::Platforms);
        o.GetTransform().SetPosition({at, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
    // What a short ray from (0.2, 0.3) to the right meets: the name and distance, or "-".
    std::string Probe() {
        // The ray reaches from x 0.2 to 1.7, so an expected distance is the x of the face met
        // minus 0.2.
        RaycastHit2D hit = physics.Raycast({0.2f, 0.3f}, {1, 0}, 1.5f, Mask);
        if (!hit) return "-";
        char d[16];
        // Two decimals hide rounding, which lets the table compare whole strings; a longer text
        // would be cut to fit the buffer.
        std::snprintf(d, sizeof d, "%.2f", hit.distance);
        return hit.GetObject()->Name() + " " + d;
    }
};

TEST(ShortRays, EveryChangeOnTheirLayersReachesTheNextRay) {
    Ground g;
    // The left face is at 1.0, hence 0.80. Moved to 1.4 the wall has its face at 0.9 and gives
    // 0.70; resized to 1.6 wide it has it at 0.6 and gives 0.40.
    BoxCollider2D& wall = g.Box("wall", {1.5f, 0}, {1, 2});
    Step(*g.engine);
    // One row of the table fills each of these in and a later one uses it, so the rows must run in
    // order; they also build on the state the rows before them left.
    Object* nearer = nullptr;
    Object* falling = nullptr;
    struct Change {
        const char* what;
        std::function<void()> act;
        const char* expected;
    };
    const Change changes[] = {
        {"as built", [] {}, "wall 0.80"},
        {"moved by its transform", [&] { wall.GetTransform().SetPosition({1.4f, 0, 0}); }, "wall 0.70"},
        {"collider disabled", [&] { wall.SetEnabled(false); }, "-"},
        {"collider enabled again", [&] { wall.SetEnabled(true); }, "wall 0.70"},
        {"object off", [&] { wall.GetObject().SetActive(false); }, "-"},
        {"object on", [&] { wall.GetObject().SetActive(true); }, "wall 0.70"},
        {"layer left", [&] { wall.GetObject().SetLayer(Layers::Default); }, "-"},
        {"layer back", [&] { wall.GetObject().SetLayer(Layers::Platforms); }, "wall 0.70"},
        {"resized", [&] { wall.SetSize({1.6f, 2}); }, "wall 0.40"},
        {"a nearer box made", [&] { nearer = &g.Box("nearer", {0.5f, 0.3f}, {0.2f, 0.2f}).GetObject(); }, "nearer 0.20"},
        {"the nearer box destroyed", [&] { g.engine->Destroy(*nearer); Step(*g.engine); }, "wall 0.40"},
        {"wall moved away", [&] { wall.GetTransform().SetPosition({9, 0, 0}); }, "-"},
        {"a body made above the ray",
         [&] {
             falling = &g.Box("falling", {1.2f, 2}, {0.4f, 0.4f}).GetObject();
             falling->AddComponent<Rigidbody2D>();
         },
         "-"},
        {"the body falls into the ray",
         [&] {
             // Stops once the centre is at 0.4 or lower, where the box, 0.2 to each side, reaches
             // down across the ray at 0.3. The cap of 120 steps ends the loop if the body does not
             // fall.
             for (int i = 0; i < 120 && falling->GetTransform().Position().y > 0.4f; ++i) Step(*g.engine);
         },
         "falling 0.80"},
    };
    for (const Change& c : changes) {
        // No step comes between the change and the probe unless the row makes one itself, so a
        // stale set of gathered shapes would show.
        c.act();
        EXPECT_EQ(g.Probe(), c.expected) << c.what;
    }
}

TEST(ShortRays, FindWhatALongRayFindsWithinTheirReach) {
    Ground g;
    Random random(21);
    for (int i = 0; i < 60; ++i)
        g.Box("b" + std::to_string(i), {random.Range(-12.0f, 12.0f), random.Range(-12.0f, 12.0f)},
              {random.Range(0.2f, 2.5f), random.Range(0.2f, 2.5f)})
            .GetObject()
            .GetTransform()
            .SetEulerZ(i % 5 == 0 ? random.Range(0.0f, 90.0f) : 0.0f);
    Step(*g.engine);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        Vec2 at{random.Range(-13.0f, 13.0f), random.Range(-13.0f, 13.0f)};
        Vec2 dir = mathf::Rotate({1, 0}, random.Range(0.0f, 360.0f));
        float reach = random.Range(0.0f, 1.5f);
        RaycastHit2D shortHit = g.physics.Raycast(at, dir, reach, Mask);
        // A length of 40 outruns the field, whose widest diagonal is under 38, so this ray misses
        // only if nothing lies ahead.
        RaycastHit2D longHit = g.physics.Raycast(at, dir, 40, Mask);
        // Only the tie at the very end of the short reach may go either way.
        if (longHit && std::fabs(longHit.distance - reach) < 1e-3f) continue;
        // A long ray that meets nothing also gives false, so the short ray is held to both sides:
        // no hit lost and none made up.
        bool within = longHit && longHit.distance <= reach;
        ASSERT_EQ(bool(shortHit), within) << at.x << "," << at.y << " reach " << reach;
        if (!within) continue;
        ++hits;
        EXPECT_EQ(shortHit.collider, longHit.collider);
        // The two casts differ in length, so their rounding may differ too; hence a tolerance
        // instead of equality.
        EXPECT_NEAR(shortHit.distance, longHit.distance, 1e-3f);
        EXPECT_NEAR(shortHit.normal.x, longHit.normal.x, 1e-4f);
        EXPECT_NEAR(shortHit.normal.y, longHit.normal.y, 1e-4f);
    }
    EXPECT_GT(hits, 300);
}

}  // namespace
