// A static tile map answers queries by walking its grid of cells. The answers must be the
// ones a tree of the same tiles gives: the same tile map, built once as a grid and once
// as a plain tree of shapes, is asked the same questions.
#include <gtest/gtest.h>

#include "fixtures/physics_level.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using bench_fixtures::GridTiles;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The same tiles without the grid, for comparison.
class TreeTiles : public TilemapCollider2D {
protected:
    // The rest is inherited, so a difference between two caves' answers comes from how the tiles
    // are searched, not from which tiles there are.
    bool AnswersByGrid() const override { return false; }
};

struct Cave {
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);
    Object* map = nullptr;
    GridTiles* tiles = nullptr;

    explicit Cave(bool grid) {
        map = &engine->CreateObject("map");
        map->SetLayer(Layers::Platforms);
        // With 40 by 30 cells of 2 units the map spans x -3.5 to 76.5 and y 1.25 to 61.25; the
        // random rays and query points below are drawn from a wider area, so some start outside
        // it.
        map->GetTransform().SetPosition({-3.5f, 1.25f, 0});
        tiles = &map->AddComponent<GridTiles>();
        tiles->Width = 40;
        tiles->Height = 30;
        tiles->Filled.assign(40 * 30, false);
        // Both caves draw from the same seed, which is what makes their tiles equal; about 30 in
        // 100 are filled.
        Random random(3);
        for (std::size_t i = 0; i < tiles->Filled.size(); ++i) tiles->Filled[i] = random.Range(0, 99) < 30;
        if (grid)
            map->AddComponent<TilemapCollider2D>();
        else
            map->AddComponent<TreeTiles>();
        Step(*engine);
    }
};

struct Ray {
    Vec2 origin, direction;
    float distance;
};

std::vector<Ray> Rays() {
    std::vector<Ray> rays;
    Random random(9);
    for (int i = 0; i < 1500; ++i)
        rays.push_back({{random.Range(-10.0f, 85.0f), random.Range(-8.0f, 68.0f)},
                        mathf::Rotate({1, 0}, random.Range(0.0f, 360.0f)),
                        random.Range(0.0f, i % 10 == 0 ? 120.0f : 12.0f)});
    // Along cell edges and through cell corners (the map sits at (-3.5, 1.25), cells 2 wide).
    for (int k = 0; k < 30; ++k) {
        // For k = 1 this is the corner (-1.5, 3.25). The first, second and fifth rays run along
        // edges across the whole map, the third climbs diagonally from corner to corner, and the
        // fourth comes down from the top edge one column further right.
        float x = -3.5f + 2.0f * static_cast<float>(k % 40), y = 1.25f + 2.0f * static_cast<float>(k);
        rays.push_back({{-6, y}, {1, 0}, 90});
        rays.push_back({{x, -4}, {0, 1}, 70});
        rays.push_back({{x, 1.25f}, mathf::Rotate({1, 0}, 45), 60});
        rays.push_back({{x + 2, 61.25f}, {0, -1}, 70});
        rays.push_back({{84, y}, {-1, 0}, 90});
    }
    return rays;
}

TEST(TileGridQueries, RaysFindWhatATreeOfTheSameTilesFinds) {
    Cave grid(true), tree(false);
    std::uint32_t mask = Layers::Bit(Layers::Platforms);
    int hits = 0, inside = 0;
    for (const Ray& r : Rays()) {
        RaycastHit2D a = grid.physics.Raycast(r.origin, r.direction, r.distance, mask);
        RaycastHit2D b = tree.physics.Raycast(r.origin, r.direction, r.distance, mask);
        // The caves are separate worlds with their own colliders, so the test compares hit or miss
        // and the numbers, not pointers.
        ASSERT_EQ(bool(a), bool(b)) << r.origin.x << "," << r.origin.y << " dir " << r.direction.x << ","
                                    << r.direction.y << " len " << r.distance;
        if (!a) continue;
        ++hits;
        inside += a.distance == 0;
        EXPECT_NEAR(a.distance, b.distance, 1e-4f) << r.origin.x << "," << r.origin.y;
        EXPECT_NEAR(a.point.x, b.point.x, 1e-3f);
        EXPECT_NEAR(a.point.y, b.point.y, 1e-3f);

        auto all = grid.physics.RaycastAll(r.origin, r.direction, r.distance, mask);
        // The whole map is one collider, so a ray that crosses many tiles still gives a single
        // hit, and it must be the nearest.
        ASSERT_EQ(all.size(), 1u) << "one hit per collider";
        EXPECT_NEAR(all[0].distance, a.distance, 1e-4f);
    }
    EXPECT_GT(hits, 800) << "the rays meet tiles";
    EXPECT_GT(inside, 100) << "and some start inside one";
}

TEST(TileGridQueries, OverlapsAndCircleCastsMatchTheTree) {
    Cave grid(true), tree(false);
    std::uint32_t mask = Layers::Bit(Layers::Platforms);
    Random random(4);
    for (int i = 0; i < 600; ++i) {
        Vec2 at{random.Range(-10.0f, 85.0f), random.Range(-8.0f, 68.0f)};
        float r = random.Range(0.05f, 3.0f);
        EXPECT_EQ(grid.physics.OverlapPoint(at, mask) != nullptr, tree.physics.OverlapPoint(at, mask) != nullptr);
        EXPECT_EQ(grid.physics.OverlapCircle(at, r, mask) != nullptr, tree.physics.OverlapCircle(at, r, mask) != nullptr);
        EXPECT_EQ(grid.physics.OverlapBox(at, {r, 2 * r}, 30, mask) != nullptr,
                  tree.physics.OverlapBox(at, {r, 2 * r}, 30, mask) != nullptr);
        Vec2 dir = mathf::Rotate({1, 0}, random.Range(0.0f, 360.0f));
        // The factor gives radii from 0.015 to 0.9, so a circle is less than one 2-unit cell
        // across and can enter gaps a single cell wide.
        RaycastHit2D a = grid.physics.CircleCast(at, r * 0.3f, dir, 8, mask);
        RaycastHit2D b = tree.physics.CircleCast(at, r * 0.3f, dir, 8, mask);
        ASSERT_EQ(bool(a), bool(b)) << at.x << "," << at.y;
        if (a) {
            EXPECT_NEAR(a.distance, b.distance, 1e-4f);
        }
    }
}

// The grid follows its tile map: moved, relayered, refilled.
TEST(TileGridQueries, TheGridFollowsItsTileMap) {
    Cave cave(true);
    std::uint32_t platforms = Layers::Bit(Layers::Platforms);
    cave.tiles->Filled.assign(40 * 30, false);
    cave.tiles->Filled[0] = true;  // one tile: local (0..2, 0..2)
    // Filled was written directly, so the change is marked by hand and a step run before the new
    // tile is expected.
    ++cave.tiles->Rev;
    Step(*cave.engine);
    // The tile stands at x -3.5 to -1.5 and y 1.25 to 3.25: from -10 its face is 6.5 away.
    EXPECT_FLOAT_EQ(cave.physics.Raycast({-10, 2}, {1, 0}, 20, platforms).distance, 6.5f);
    EXPECT_FALSE(cave.physics.Raycast({10, 2}, {1, 0}, 20, platforms)) << "the old tiles are gone";

    // No step is made from here on: the move and the new layer must reach the very next query. The
    // tile now spans x 20 to 22 and y 0 to 2, so a ray from 10 meets it after 10.
    cave.map->GetTransform().SetPosition({20, 0, 0});
    EXPECT_FLOAT_EQ(cave.physics.Raycast({10, 1}, {1, 0}, 20, platforms).distance, 10.0f);
    EXPECT_EQ(cave.physics.OverlapPoint({21, 1}, platforms), cave.map->GetComponent<Collider2D>());
    EXPECT_FALSE(cave.physics.OverlapPoint({-3, 2}, platforms));

    cave.map->SetLayer(Layers::Enemies);
    EXPECT_FALSE(cave.physics.Raycast({10, 1}, {1, 0}, 20, platforms));
    EXPECT_FLOAT_EQ(cave.physics.Raycast({10, 1}, {1, 0}, 20, Layers::Bit(Layers::Enemies)).distance, 10.0f);
}

}  // namespace
