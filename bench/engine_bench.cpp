// The engine's own overhead: one logic-only frame of a scene where few objects have an
// update hook, and building and unloading a scene of many bodies (which must grow linearly).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

// Has an update hook, as a tenth of a scene's objects might.
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Has no frame hooks at all, like most components (colliders, renderers, markers).
struct Marker : Component {
    int id = 0;
};

std::unique_ptr<Engine> QuietEngine() {
    auto engine = std::make_unique<Engine>();
    engine->GetLog().SetEcho(false);
    return engine;
}

// 2,000 objects, 200 of them with an update hook; no services, so only the logic runs.
void BM_FrameOfTwoThousandObjects(benchmark::State& state) {
    auto engine = QuietEngine();
    for (int i = 0; i < 2000; ++i) {
        Object& o = engine->CreateObject("o");
        o.AddComponent<Marker>().id = i;
        if (i % 10 == 0) o.AddComponent<Ticker>();
    }
    engine->RunFrames(2);
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.counters["objects"] = 2000;
    state.counters["with update"] = 200;
}
BENCHMARK(BM_FrameOfTwoThousandObjects)->Unit(benchmark::kMicrosecond);

struct Seconds {
    double build = 0, unload = 0;
    double Total() const { return build + unload; }
};

// Builds a scene of `count` bodies (the collider first, so the body adopts it), then unloads it.
Seconds BuildAndUnload(Engine& engine, int count) {
    engine.RegisterScene("Bodies", [count](Engine& e) {
        for (int i = 0; i < count; ++i) {
            Object& o = e.CreateObject("crate");
            o.GetTransform().SetPosition({static_cast<float>(i % 100) * 3.0f, static_cast<float>(i / 100) * 3.0f, 0});
            o.AddComponent<BoxCollider2D>();
            o.AddComponent<Rigidbody2D>().GravityScale = 0;
        }
    });
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    engine.LoadScene("Bodies");
    auto built = Clock::now();
    engine.LoadScene("Empty");
    auto end = Clock::now();
    return {std::chrono::duration<double>(built - start).count(), std::chrono::duration<double>(end - built).count()};
}

void BM_BuildAndUnloadBodies(benchmark::State& state) {
    auto engine = QuietEngine();
    engine->RegisterScene("Empty", [](Engine&) {});
    PhysicsWorld::Of(*engine);
    int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.SetIterationTime(BuildAndUnload(*engine, count).Total());
    }
    state.counters["bodies"] = count;
    state.SetComplexityN(count);
}
BENCHMARK(BM_BuildAndUnloadBodies)->Arg(2500)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity();

// The figure that matters: time for 10,000 bodies over time for 2,500 (linear is 4).
void BM_BodiesScaleRatio(benchmark::State& state) {
    auto engine = QuietEngine();
    engine->RegisterScene("Empty", [](Engine&) {});
    PhysicsWorld::Of(*engine);
    BuildAndUnload(*engine, 1000);  // warm the allocator
    Seconds small, large;
    for (auto _ : state) {
        Seconds s = BuildAndUnload(*engine, 2500);
        Seconds l = BuildAndUnload(*engine, 10000);
        small.build += s.build;
        small.unload += s.unload;
        large.build += l.build;
        large.unload += l.unload;
    }
    state.counters["ratio 10000/2500"] = large.Total() / small.Total();
    state.counters["build ratio"] = large.build / small.build;
    state.counters["unload ratio"] = large.unload / small.unload;
}
BENCHMARK(BM_BodiesScaleRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
