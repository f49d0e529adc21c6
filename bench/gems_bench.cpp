// A frame of World 1 level 3 with 200 gems homing and 50 shots flying, logic only (the
// engine here has no picture to draw into). The gems chase a decoy tagged "Boss" that circles
// above the level, so they stay in flight; the shots fly slowly through the open air above it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/content.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "level_objects/pickups/gem.h"
#include "platform/core/engine.h"
#include "player/simple_projectile.h"

using namespace platform;
using namespace game;

namespace {

constexpr int Gems = 200;
constexpr int Shots = 50;

struct Level3 {
    std::unique_ptr<Engine> engine;
    Object* decoy = nullptr;
    int frame = 0;

    explicit Level3(bool busy) {
        engine = std::make_unique<Engine>();
        engine->GetLog().SetEcho(false);
        RegisterContent(*engine);
        GlobalVariables::ResetToDefaults();
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 2;
        engine->LoadScene("World1");
        engine->RunFrames(30);  // the level stands and the players are in
        if (!busy) return;
        decoy = &engine->CreateObject("Decoy");
        decoy->SetTag("Boss");
        decoy->GetTransform().SetPosition({40, 40, 0});
        for (int i = 0; i < Gems; ++i) {
            Object* o = engine->Instantiate("Items/GemBoss", {float(i % 40) * 2 - 20, 36 + float(i / 40), 0});
            Gem* gem = o->GetComponent<Gem>();
            gem->Init(70 + i % 5);
            gem->StartRoutine(gem->Collect(0, false));
        }
        for (int i = 0; i < Shots; ++i) {
            Object* o = engine->Instantiate("Weapons/Shot", {float(i) * 2 - 40, 45, 0});
            auto* shot = o->GetComponent<SimpleProjectile>();
            shot->TimeToLive = 1e9f;
            shot->Initialize(nullptr, {i % 2 ? 1.0f : -1.0f, 0}, {}, false);
            shot->Speed = 0.25f;
        }
        engine->RunFrames(10);  // all of them homing
    }

    void Frame() {
        if (decoy) {
            float t = float(frame) / 60.0f;
            decoy->GetTransform().SetPosition({40 + 30 * std::cos(t), 40 + 5 * std::sin(t), 0});
        }
        ++frame;
        engine->RunFrames(1);
    }
};

void Report(benchmark::State& state) {
    state.counters["frame_fraction"] = benchmark::Counter(
        1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Level3Frame(benchmark::State& state) {
    Level3 level(false);
    for (auto _ : state) level.Frame();
    Report(state);
}
BENCHMARK(BM_Level3Frame)->Unit(benchmark::kMicrosecond);

void BM_Level3FrameWith200GemsAnd50Shots(benchmark::State& state) {
    Level3 level(true);
    for (auto _ : state) level.Frame();
    int flying = 0;
    for (Gem* gem : level.engine->FindObjectsOfType<Gem>()) flying += gem->Collecting() ? 1 : 0;
    state.counters["gems_in_flight"] = flying;
    state.counters["shots"] = static_cast<double>(level.engine->FindObjectsOfType<SimpleProjectile>().size());
    Report(state);
}
BENCHMARK(BM_Level3FrameWith200GemsAnd50Shots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
