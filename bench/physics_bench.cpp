// Our queries against raw Box2D on the same world, and the cost of one contact pass.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/content.h"
#include "fixtures/physics_level.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/render/tilemap.h"

using namespace platform;

namespace {

// A ray as origin, unit direction and length. Box2D wants two end points instead, so the raw casts
// below compute origin + direction * distance.
struct Ray {
    Vec2 origin, direction;
    float distance;
};

// Origins fall within the area, but a ray may end outside it or start inside a shape. The fixed
// seed lets benchmarks that pass the same arguments cast the same rays. Changing the order or
// number of draws changes every ray after the first.
std::vector<Ray> MakeRays(const Rect& area, int count, float minLength = 0.5f, float maxLength = 8.0f) {
    Random random(11);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        float angle = random.Range(0.0f, 360.0f);
        rays.push_back({{random.Range(area.x, area.xMax()), random.Range(area.y, area.yMax())},
                        mathf::Rotate({1, 0}, angle),
                        random.Range(minLength, maxLength)});
    }
    return rays;
}

// Box2D reports fixtures in no particular order. Returning the fraction cuts the ray off at that
// hit, so later reports can only be nearer and the last one stored is the nearest: after a hit at
// 0.6, one at 0.25 replaces it and one at 0.8 is no longer reported. With no hit, fixture stays
// null and fraction stays 1.
class ClosestRaw : public b2RayCastCallback {
public:
    float fraction = 1;
    b2Fixture* fixture = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float frac) override {
        fixture = f;
        fraction = frac;
        return frac;
    }
};

// Each benchmark builds its own world and runs one frame before casting. The engine is declared
// first, so it is destroyed after the level data.
struct LevelWorld {
    std::unique_ptr<Engine> engine;
    bench_fixtures::PhysicsLevel level;
    LevelWorld() {
        engine = std::make_unique<Engine>();
        engine->GetLog().SetEcho(false);
        level = bench_fixtures::BuildPhysicsLevel(*engine);
        engine->RunFrames(1);
    }
};

// All 32 bits are set, so the mask leaves out no layer.
constexpr std::uint32_t Mask = 0xFFFFFFFFu;

void BM_RaycastOurs(benchmark::State& state) {
    LevelWorld w;
    auto rays = MakeRays(w.level.open, 1024);
    auto& physics = PhysicsWorld::Of(*w.engine);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask 1023 wraps the index without a division: step 1024 uses ray 0 again. This works
        // because the ray count is a power of two, so the count and the mask must change together.
        const Ray& r = rays[i++ & 1023];
        benchmark::DoNotOptimize(physics.Raycast(r.origin, r.direction, r.distance, Mask));
    }
    // One ray per iteration, so the items rate reads as rays per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastOurs);

// The character controller's rays: a skin plus one step of movement.
void BM_RaycastOursShort(benchmark::State& state) {
    LevelWorld w;
    // Lengths run from 0.1 to 1.5 here, against the default 0.5 to 8 in the benchmark above.
    auto rays = MakeRays(w.level.open, 1024, 0.1f, 1.5f);
    auto& physics = PhysicsWorld::Of(*w.engine);
    std::size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 1023];
        benchmark::DoNotOptimize(physics.Raycast(r.origin, r.direction, r.distance, Mask));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastOursShort);

// The baseline for BM_RaycastOurs: the same seed, count and lengths, but cast straight through
// b2World with the smallest callback that finds the nearest fixture.
void BM_RaycastRawBox2D(benchmark::State& state) {
    LevelWorld w;
    auto rays = MakeRays(w.level.open, 1024);
    b2World& world = PhysicsWorldImpl::Of(*w.engine).World();
    std::size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 1023];
        // A fresh callback for each ray, since a miss reports nothing and would leave the previous
        // ray's fixture in place.
        ClosestRaw cb;
        Vec2 end = r.origin + r.direction * r.distance;
        world.RayCast(&cb, {r.origin.x, r.origin.y}, {end.x, end.y});
        benchmark::DoNotOptimize(cb.fixture);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastRawBox2D);

// Both on the same rays in one run, reported as a ratio (ours / raw).
void BM_RaycastRatio(benchmark::State& state) {
    LevelWorld w;
    auto rays = MakeRays(w.level.open, 1024);
    auto& physics = PhysicsWorld::Of(*w.engine);
    b2World& world = PhysicsWorldImpl::Of(*w.engine).World();
    using Clock = std::chrono::steady_clock;
    // Nanoseconds summed over all iterations. The benchmark's own time covers both loops together,
    // so the separate costs come from these sums.
    double ours = 0, raw = 0;
    int inside = 0, total = 0;
    for (auto _ : state) {
        // Both batches run back to back within one iteration, sharing t1 as the end of the first
        // and the start of the second, so slow spells of the machine tend to affect both.
        auto t0 = Clock::now();
        for (const Ray& r : rays) benchmark::DoNotOptimize(physics.Raycast(r.origin, r.direction, r.distance, Mask));
        auto t1 = Clock::now();
        for (const Ray& r : rays) {
            ClosestRaw cb;
            Vec2 end = r.origin + r.direction * r.distance;
            world.RayCast(&cb, {r.origin.x, r.origin.y}, {end.x, end.y});
            benchmark::DoNotOptimize(cb.fixture);
        }
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
        raw += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Counted after the timed loop, so the overlap queries add nothing to either side. The result
    // is the share of rays whose origin lies in a collider.
    for (const Ray& r : rays) {
        ++total;
        inside += physics.OverlapPoint(r.origin, Mask) != nullptr;
    }
    // Each iteration casts every ray once per side, so 10 iterations over 1,024 rays divide each
    // sum by 10,240.
    double n = static_cast<double>(state.iterations()) * static_cast<double>(rays.size());
    state.counters["ours_ns"] = ours / n;
    state.counters["raw_ns"] = raw / n;
    // Above 1 our query is the slower one; the ray count cancels out.
    state.counters["ratio"] = ours / raw;
    // These describe Box2D's broad-phase tree, which the raw rays walk, and help explain a change
    // in their cost.
    state.counters["tree_height"] = world.GetTreeHeight();
    state.counters["tree_quality"] = world.GetTreeQuality();
    state.counters["proxies"] = world.GetProxyCount();
    state.counters["starts_inside"] = static_cast<double>(inside) / total;
}
BENCHMARK(BM_RaycastRatio)->Unit(benchmark::kMillisecond);

// Nearest hit among one collider's shapes, through Box2D's own tree.
class ClosestOf : public b2RayCastCallback {
public:
    // Set this before the cast; fixtures are matched by the address of their collider.
    const Collider2D* only = nullptr;
    b2Fixture* fixture = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float frac) override {
        // Returning -1 makes Box2D skip this fixture and keep the ray's current length. Returning
        // the fraction instead would let another collider's shape cut the ray short and hide a
        // tile behind it.
        if (PhysicsWorldImpl::ColliderOf(f) != only) return -1;
        fixture = f;
        return frac;
    }
};

// The solid tiles of the largest World 1 level: our ray, which walks the tile map's grid,
// against Box2D's tree ray over the same tiles, on the same rays in one run.
void BM_TileRaysLargestWorld1Level(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    engine->GetLog().SetEcho(false);
    game::RegisterContent(*engine);
    game::GlobalVariables::ResetToDefaults();
    game::GlobalVariables::WorldIndex = 1;
    game::GlobalVariables::LevelIndex = 2;  // level 3
    engine->LoadScene("World1");
    engine->RunFrames(1);
    auto* builder = engine->FindObjectOfType<game::PickerTileMap>();
    // A missing builder or tile map passes down as null to the collider, so the single test below
    // covers each case. It checks the collider first, which means builder is not null when
    // LevelNumber is read.
    Tilemap* tiles = builder ? builder->TileMap.Get() : nullptr;
    auto* collider = tiles ? tiles->GetObject().GetComponent<TilemapCollider2D>() : nullptr;
    if (!collider || builder->LevelNumber != 3) {
        state.SkipWithError("World 1 level 3 did not build its tiles");
        return;
    }
    auto rays = MakeRays(collider->Bounds(), 1024, 0.5f, 12.0f);
    auto& physics = PhysicsWorld::Of(*engine);
    b2World& world = PhysicsWorldImpl::Of(*engine).World();
    // Only the tile collider's layer is queried, so our ray does not spend time on objects in
    // other layers.
    std::uint32_t mask = Layers::Bit(collider->GetObject().Layer());
    using Clock = std::chrono::steady_clock;
    double ours = 0, tree = 0;
    int agree = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const Ray& r : rays) benchmark::DoNotOptimize(physics.Raycast(r.origin, r.direction, r.distance, mask));
        auto t1 = Clock::now();
        for (const Ray& r : rays) {
            ClosestOf cb;
            cb.only = collider;
            Vec2 end = r.origin + r.direction * r.distance;
            world.RayCast(&cb, {r.origin.x, r.origin.y}, {end.x, end.y});
            benchmark::DoNotOptimize(cb.fixture);
        }
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
        tree += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Rays that start outside a tile must find the same nearest tile both ways.
    for (const Ray& r : rays) {
        ClosestOf cb;
        cb.only = collider;
        Vec2 end = r.origin + r.direction * r.distance;
        world.RayCast(&cb, {r.origin.x, r.origin.y}, {end.x, end.y});
        RaycastHit2D hit = physics.Raycast(r.origin, r.direction, r.distance, mask);
        // Adds 1 when the ray starts inside a collider, where no comparison is made, or when both
        // casts hit or both miss. Distances are not compared.
        agree += physics.OverlapPoint(r.origin, mask) != nullptr || (cb.fixture != nullptr) == bool(hit);
    }
    double n = static_cast<double>(state.iterations()) * static_cast<double>(rays.size());
    state.counters["grid_ns"] = ours / n;
    state.counters["tree_ns"] = tree / n;
    // Below 1 the grid walk is faster than the tree.
    state.counters["grid_over_tree"] = ours / tree;
    state.counters["tile_shapes"] = static_cast<double>(tiles->TileCount());
    state.counters["agree"] = static_cast<double>(agree) / static_cast<double>(rays.size());
}
BENCHMARK(BM_TileRaysLargestWorld1Level)->Unit(benchmark::kMillisecond);

// One physics step with 100 kinematic boxes moving among 300 static triggers.
void BM_ContactPass(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    engine->GetLog().SetEcho(false);
    // The fixed seed places the same triggers and movers on every run.
    Random random(5);
    for (int i = 0; i < 300; ++i) {
        Object& o = engine->CreateObject("Trigger");
        o.GetTransform().SetPosition({random.Range(0.0f, 200.0f), random.Range(0.0f, 60.0f), 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.Size = {random.Range(1.0f, 4.0f), random.Range(1.0f, 4.0f)};
        box.IsTrigger = true;
    }
    std::vector<Object*> movers;
    for (int i = 0; i < 100; ++i) {
        Object& o = engine->CreateObject("Mover");
        o.GetTransform().SetPosition({random.Range(0.0f, 200.0f), random.Range(0.0f, 60.0f), 0});
        o.AddComponent<BoxCollider2D>().Size = {1, 2};
        o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
        movers.push_back(&o);
    }
    engine->RunFrames(1);
    auto& physics = PhysicsWorld::Of(*engine);
    int frame = 0;
    for (auto _ : state) {
        // The direction flips every 60 steps: steps 0 to 59 move right by 6 units in all, steps 60
        // to 119 move back. The boxes therefore stay among the triggers however many iterations
        // run.
        float dx = (frame++ / 60) % 2 == 0 ? 0.1f : -0.1f;
        for (Object* o : movers) o->GetTransform().Translate({dx, 0, 0});
        // Called directly, so the rest of a frame stays out of the timing; moving the 100 boxes is
        // included.
        physics.OnPhysicsStep();
    }
}
BENCHMARK(BM_ContactPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
