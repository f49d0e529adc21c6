// A fan of rays (one direction, distance and mask, several origins) must answer exactly what
// the same rays cast one by one answer: the same collider, and point, normal, distance and
// fraction to the bit. The fan first tests the box all its rays sweep and answers "nothing"
// for all of them at once, so the cases that matter are the fans where that box meets a shape
// no ray meets, or where only a later ray meets one.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/physics_level.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using bench_fixtures::GridTiles;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr std::uint32_t Solid = Layers::Bit(Layers::Platforms);
constexpr std::uint32_t WithThin = Solid | Layers::Bit(Layers::OneWayPlatforms);

struct Field {
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);

    Object& Place(const std::string& name, Vec2 at, int layer = Layers::Platforms, float angle = 0) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at, 0});
        o.GetTransform().SetEulerZ(angle);
        return o;
    }
    BoxCollider2D& Box(const std::string& name, Vec2 at, Vec2 size, int layer = Layers::Platforms, float angle = 0) {
        auto& box = Place(name, at, layer, angle).AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }

    explicit Field(bool level = true) {
        if (!level) return;
        // Ground of 2-unit tiles with holes and steps, as the levels have.
        Object& map = Place("tiles", {-20, -12});
        auto& tiles = map.AddComponent<GridTiles>();
        tiles.Width = 20;
        tiles.Height = 6;
        tiles.Filled.assign(20 * 6, false);
        // The fixed seed gives the same ground on every run. Rows 0 and 1 are filled without a
        // draw, so 80 draws decide rows 2 to 5, about a quarter of them filled.
        Random random(5);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 6; ++y) tiles.Filled[y * 20 + x] = y < 2 || random.Range(0, 99) < 25;
        map.AddComponent<TilemapCollider2D>();

        // Boxes are centred on their position: this one spans x 2.5 to 3.5 and y -6 to -2, and
        // several rows of Fans count on those faces.
        Box("wall", {3, -4}, {1, 4});
        Box("post", {-6.5f, -5}, {0.2f, 0.3f});  // narrower than a fan: its rays pass either side
        Box("turned", {8, -3}, {2, 0.5f}, Layers::Platforms, 30);
        auto& slope = Place("slope", {-12, -4}).AddComponent<PolygonCollider2D>();
        slope.SetPoints({{0, 0}, {3, 0}, {3, 1.5f}});
        Place("ball", {12, -5}).AddComponent<CircleCollider2D>().SetRadius(0.6f);
        auto& rail = Place("rail", {-2, -1}).AddComponent<EdgeCollider2D>();
        rail.SetPoints({{0, 0}, {2, 0.5f}, {4, 0}});
        Box("ledge", {-9, -2}, {3, 0.3f}, Layers::OneWayPlatforms);
        Box("trigger", {6, -6}, {1, 1}).IsTrigger = true;  // queries see triggers
        Box("switched off", {0, -6}, {1.5f, 1.5f}).SetEnabled(false);
        Box("elsewhere", {-3, -5}, {1, 1}, Layers::Default);
        // Two boxes in one place: a ray meets both at once, and the first made answers.
        Box("twin first", {14, -2}, {1, 1});
        Box("twin second", {14, -2}, {1, 1});
        Step(*engine);
    }
};

// The origins are count points spread evenly between the two ends, both included. Ray 0 uses
// firstMask and the rest use mask; when the two are equal the test takes the overload with a
// single mask.
struct Fan {
    std::string name;
    Vec2 from, to;
    int count;
    Vec2 direction;
    float distance;
    std::uint32_t mask, firstMask;
};

// Comparing bits lets a NaN equal the same NaN and tells 0 from -0, both of which == would judge
// the other way.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

::testing::AssertionResult SameHit(const RaycastHit2D& fan, const RaycastHit2D& alone) {
    // Pointers are compared, not names or places, so a fan that picks the other twin fails even if
    // every number agrees. Two misses go on to the fields below, so what a miss holds must match
    // too.
    if (fan.collider != alone.collider)
        return ::testing::AssertionFailure() << "collider " << (fan ? fan.GetObject()->Name() : "none") << " vs "
                                             << (alone ? alone.GetObject()->Name() : "none");
    // The failure message gives an index into this order: 0 and 1 are the point, 2 and 3 the
    // normal, 4 the distance, 5 the fraction.
    const float a[] = {fan.point.x, fan.point.y, fan.normal.x, fan.normal.y, fan.distance, fan.fraction};
    const float b[] = {alone.point.x, alone.point.y, alone.normal.x, alone.normal.y, alone.distance, alone.fraction};
    for (int i = 0; i < 6; ++i)
        if (Bits(a[i]) != Bits(b[i]))
            return ::testing::AssertionFailure() << "field " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

std::vector<Fan> Fans() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The post spans x -6.6 to -6.4, so the rays at -6.9 and -6.1 pass 0.3 clear of it though the
    // box they sweep covers it. The ball's fan starts at x 11, 11.33, 11.67 and 12 and ends at y
    // -5.5: at 11.67 the circle begins at about -5.499, a hair out of reach, while at 12 it begins
    // at -5.6.
    std::vector<Fan> fans = {
        {"either side of the post", {-6.9f, -4}, {-6.1f, -4}, 2, {0, -1}, 3, Solid, Solid},
        {"only the top ray meets the wall", {1.5f, -6.5f}, {1.5f, -5.5f}, 3, {1, 0}, 2, Solid, Solid},
        {"only the last ray meets the ball", {11, -7}, {12, -7}, 4, {0, 1}, 1.5f, Solid, Solid},
        {"starting inside the wall", {2.8f, -5}, {2.8f, -3}, 3, {1, 0}, 1, Solid, Solid},
        {"the twins, first made answers", {13.7f, -4}, {14.3f, -4}, 3, {0, 1}, 3, Solid, Solid},
        {"ending on the wall's face", {1.5f, -4}, {1.5f, -3}, 2, {1, 0}, 1, Solid, Solid},
        {"the ledge for the first ray only", {-10, -3}, {-8, -3}, 2, {0, 1}, 2, Solid, WithThin},
        {"the ledge for every ray", {-10, -3}, {-8, -3}, 2, {0, 1}, 2, WithThin, WithThin},
        {"trigger, switched off and other layers", {-3.5f, -7}, {6.5f, -7}, 6, {0, 1}, 2, Solid, Solid},
        {"no distance", {2.8f, -5}, {4, -5}, 2, {1, 0}, 0, Solid, Solid},
        {"a negative distance", {2.8f, -5}, {4, -5}, 2, {1, 0}, -1, Solid, Solid},
        {"a NaN distance", {2.8f, -5}, {4, -5}, 2, {1, 0}, nan, Solid, Solid},
        {"no direction", {2.8f, -5}, {4, -5}, 2, {0, 0}, 1, Solid, Solid},
        {"a NaN origin", {nan, -5}, {4, -5}, 3, {1, 0}, 1, Solid, Solid},
        {"long rays through the trees", {-19, -5}, {-19, -1}, 3, {1, 0}, 60, Solid, Solid},
        {"a slanted direction", {-14, -3}, {-13, -3}, 2, {1, -1}, 3, Solid, Solid},
    };
    Random random(17);
    const Vec2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < 3000; ++i) {
        const Vec2 at{random.Range(-21.0f, 16.0f), random.Range(-9.0f, 1.0f)};
        const bool across = random.Range(0, 1) == 0;
        // The span is drawn apart from the direction, so some fans have their origins one behind
        // another along the ray instead of side by side.
        const Vec2 span = across ? Vec2{random.Range(0.2f, 1.5f), 0} : Vec2{0, random.Range(0.2f, 2.0f)};
        const Vec2 dir = i % 10 == 0 ? mathf::Rotate({1, 0}, random.Range(0.0f, 360.0f)) : axes[random.Range(0, 3)];
        // A multiple of 50 is also one of 10, so the 60 long fans all have a direction turned by a
        // random angle; the axis-aligned ones stay at 2.5 or less.
        const float distance = i % 50 == 0 ? random.Range(5.0f, 40.0f) : random.Range(0.05f, 2.5f);
        const std::uint32_t mask = i % 3 == 0 ? WithThin : Solid;
        // The masks differ when i divides by 4 but not by 3, as for 4 and 8 but not 12: 500 of the
        // 3000 fans, which take the overload with a mask per ray.
        fans.push_back({"random " + std::to_string(i), at, at + span, random.Range(1, 6), dir, distance, mask,
                        i % 4 == 0 ? WithThin : mask});
    }
    return fans;
}

TEST(RayFans, AnswerEveryRayAsTheRayCastAloneAnswersIt) {
    Field field;
    // The first two count rays, the last two count fans.
    int hits = 0, inside = 0, misses = 0, mixed = 0;
    for (const Fan& f : Fans()) {
        std::vector<Vec2> origins;
        std::vector<std::uint32_t> masks;
        for (int i = 0; i < f.count; ++i) {
            // A lone ray has no second end: 0 / 0 would be NaN and spoil its origin.
            origins.push_back(f.count == 1 ? f.from : mathf::Lerp(f.from, f.to, float(i) / float(f.count - 1)));
            masks.push_back(i == 0 ? f.firstMask : f.mask);
        }
        std::vector<RaycastHit2D> fan(origins.size());
        if (f.firstMask == f.mask)
            field.physics.RaycastFan(origins, f.direction, f.distance, f.mask, fan);
        else
            field.physics.RaycastFan(origins, f.direction, f.distance, masks, fan);
        int met = 0;
        for (std::size_t i = 0; i < origins.size(); ++i) {
            const RaycastHit2D alone = field.physics.Raycast(origins[i], f.direction, f.distance, masks[i]);
            ASSERT_TRUE(SameHit(fan[i], alone)) << f.name << ", ray " << i;
            if (!alone) continue;
            ++met;
            ++(alone.distance == 0 ? inside : hits);
        }
        if (met == 0) ++misses;
        if (met > 0 && met < f.count) ++mixed;
    }
    // The table reaches every kind of answer.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(inside, 50);
    EXPECT_GT(misses, 500);
    EXPECT_GT(mixed, 300);
}

TEST(RayFans, SeeWhatMovedSinceTheLastStep) {
    Field field(false);
    BoxCollider2D& crate = field.Box("crate", {-6, -3}, {0.5f, 0.5f});
    Step(*field.engine);
    // Both rays run from x -5 to -6.5. The crate's underside is at y -3.25, above both; once moved
    // it spans y -3.75 to -3.25, which takes in the ray at -3.5 but not the one at -4.
    const std::vector<Vec2> origins = {{-5, -4}, {-5, -3.5f}};
    std::vector<RaycastHit2D> fan(2);
    field.physics.RaycastFan(origins, {-1, 0}, 1.5f, Solid, fan);
    EXPECT_FALSE(fan[0] || fan[1]);
    crate.GetTransform().SetPosition({-5.5f, -3.5f, 0});  // moved by its transform, no step since
    // A fan answered from the crate's old place would still say nothing here.
    field.physics.RaycastFan(origins, {-1, 0}, 1.5f, Solid, fan);
    EXPECT_FALSE(fan[0]);
    ASSERT_TRUE(fan[1]);
    EXPECT_EQ(fan[1].GetObject()->Name(), "crate");
}

}  // namespace
