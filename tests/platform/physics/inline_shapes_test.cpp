// Rays meet polygons, and overlap tests build their boxes, through our own copies of Box2D's
// maths. Every answer must be Box2D's to the bit, or replays recorded against Box2D's answers
// would drift. Rays: the same rays go to both, over boxes, tiles, slopes and turned shapes,
// along the awkward lines (axis-parallel, grazing an edge, starting on one, clipped short).
// Boxes: the same sizes and places, signed zeros included.
#include <gtest/gtest.h>

#include <box2d/b2_polygon_shape.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/inline_shapes.h"

using namespace platform;

namespace {

struct Placed {
    std::string name;
    b2PolygonShape shape;
    b2Transform xf;
};

b2Transform At(b2Vec2 p, float angle) {
    b2Transform xf;
    xf.Set(p, angle);
    return xf;
}

b2PolygonShape Box(float hx, float hy, b2Vec2 center = {0, 0}, float angle = 0) {
    b2PolygonShape s;
    s.SetAsBox(hx, hy, center, angle);
    return s;
}

b2PolygonShape Outline(std::vector<b2Vec2> points) {
    b2PolygonShape s;
    s.Set(points.data(), static_cast<int32>(points.size()));
    return s;
}

std::vector<Placed> Shapes() {
    return {
        {"unturned box", Box(0.5f, 0.5f), At({3.25f, -1.5f}, 0)},
        {"box off its centre", Box(1.5f, 0.25f, {0.5f, -0.75f}), At({-2, 4}, 0)},
        {"tile outline", Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), At({7, 2}, 0)},
        {"slope", Outline({{0, 0}, {2, 0}, {2, 1}}), At({-6, -3}, 0)},
        {"turned box", Box(0.75f, 0.4f), At({1, 1}, 0.6f)},
        {"quarter-turned box", Box(0.75f, 0.4f), At({-1, -1}, b2_pi / 2)},
        {"hexagon", Outline({{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}}),
         At({4, 5}, 0.2f)},
    };
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(PolygonRays, AnswerBitForBitAsBox2D) {
    Random random(7);
    const b2Vec2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int hits = 0;
    for (const Placed& p : Shapes()) {
        b2AABB box;
        p.shape.ComputeAABB(&box, p.xf, 0);
        const b2Vec2 c = box.GetCenter(), e = box.GetExtents();
        for (int i = 0; i < 4000; ++i) {
            b2RayCastInput in;
            const int kind = i % 4;
            if (kind == 0) {
                // Anywhere around, any way.
                in.p1 = {c.x + random.Range(-3.0f, 3.0f) * e.x, c.y + random.Range(-3.0f, 3.0f) * e.y};
                in.p2 = in.p1 + random.Range(0.1f, 6.0f) * b2Vec2(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
            } else if (kind == 1) {
                // Along an axis, as the controllers cast them: edges run parallel.
                in.p1 = {c.x + random.Range(-2.0f, 2.0f) * e.x, c.y + random.Range(-2.0f, 2.0f) * e.y};
                in.p2 = in.p1 + random.Range(0.1f, 4.0f) * axes[i / 4 % 4];
            } else if (kind == 2) {
                // From a vertex or along the box's own sides: grazing and starting on edges.
                const b2Vec2 v = b2Mul(p.xf, p.shape.m_vertices[i / 4 % p.shape.m_count]);
                in.p1 = i / 16 % 2 ? v : b2Vec2(v.x, c.y + random.Range(-1.0f, 1.0f) * e.y);
                in.p2 = in.p1 + random.Range(0.1f, 3.0f) * axes[i / 32 % 4];
            } else {
                // Straight through the middle, clipped short of it or not.
                in.p1 = {c.x + random.Range(-3.0f, 3.0f) * e.x, c.y + random.Range(-3.0f, 3.0f) * e.y};
                in.p2 = c + (c - in.p1);
            }
            in.maxFraction = i % 3 == 0 ? random.Range(0.0f, 1.0f) : 1.0f;
            b2RayCastOutput ours{}, theirs{};
            const bool hitOurs = PolygonRayCast(p.shape, p.xf, in, ours);
            const bool hitTheirs = p.shape.RayCast(&theirs, in, p.xf, 0);
            ASSERT_EQ(hitOurs, hitTheirs) << p.name << " ray " << i;
            if (!hitTheirs) continue;
            ++hits;
            ASSERT_EQ(Bits(ours.fraction), Bits(theirs.fraction)) << p.name << " ray " << i;
            ASSERT_EQ(Bits(ours.normal.x), Bits(theirs.normal.x)) << p.name << " ray " << i;
            ASSERT_EQ(Bits(ours.normal.y), Bits(theirs.normal.y)) << p.name << " ray " << i;
        }
    }
    EXPECT_GT(hits, 5000);
}

TEST(UnturnedBoxes, AreBuiltBitForBitAsSetAsBoxBuildsThem) {
    struct Case {
        float hx, hy;
        b2Vec2 center;
        float angle;
    };
    const Case cases[] = {
        {0.5f, 0.5f, {0, 0}, 0.0f},      {0.5f, 0.5f, {0, 0}, -0.0f},         {1.25f, 0.05f, {-3.5f, 7.25f}, 0.0f},
        {0.005f, 2, {0.5f, -0.5f}, -0.0f}, {0.5f, 0.75f, {0.5f, 0.75f}, 0.0f}, {3, 1e-3f, {-1e5f, 3e4f}, -0.0f},
        {0.1f, 0.3f, {-0.1f, -0.3f}, 0.0f},
    };
    for (const Case& c : cases) {
        b2PolygonShape ours, theirs;
        SetUnturnedBox(ours, c.hx, c.hy, c.center, c.angle);
        theirs.SetAsBox(c.hx, c.hy, c.center, c.angle);
        ASSERT_EQ(ours.m_count, theirs.m_count);
        EXPECT_EQ(Bits(ours.m_centroid.x), Bits(theirs.m_centroid.x));
        EXPECT_EQ(Bits(ours.m_centroid.y), Bits(theirs.m_centroid.y));
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << c.hx << " x " << c.hy << " at " << c.center.x << "," << c.center.y
                                            << " angle " << c.angle << " corner " << i);
            EXPECT_EQ(Bits(ours.m_vertices[i].x), Bits(theirs.m_vertices[i].x));
            EXPECT_EQ(Bits(ours.m_vertices[i].y), Bits(theirs.m_vertices[i].y));
            EXPECT_EQ(Bits(ours.m_normals[i].x), Bits(theirs.m_normals[i].x));
            EXPECT_EQ(Bits(ours.m_normals[i].y), Bits(theirs.m_normals[i].y));
        }
    }
}

}  // namespace
