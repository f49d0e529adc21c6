// A frame of World 1 level 3, logic only (no renderer), with 200 enemies switched on along
// its ground: guards walking and shooters looking at player one and firing at it. The goal
// is under 330 us a frame (2 % of a 16.7 ms frame); the label names the five component types
// that take the most of it.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "enemies/control/optimize.h"
#include "fixtures/clock_label.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/core/engine.h"

using namespace platform;
using namespace game;

namespace {

constexpr int Enemies = 200;

void BM_TwoHundredEnemiesFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    engine->GetLog().SetEcho(false);
    RegisterContent(*engine);
    GlobalVariables::ResetToDefaults();
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 2;  // level 3
    engine->LoadScene("World1");
    engine->RunFrames(60);  // player one comes through its door
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    if (!grid || !grid->Objects) {
        state.SkipWithError("World 1 did not build");
        return;
    }
    // Level 3's two stretches of ground, either side of the valley, standing height y = -19.
    const float stretches[][2] = {{-26, 2}, {36, 76}};
    for (int i = 0; i < Enemies; ++i) {
        const auto& s = stretches[i % 2];
        const float x = s[0] + (s[1] - s[0]) * static_cast<float>(i / 2) / (Enemies / 2);
        Object* o = engine->Instantiate(i % 4 == 3 ? "Enemies/Shooter" : "Enemies/Guard", {x, -19, 7}, 0,
                                        grid->Objects.Get());
        if (!o) {
            state.SkipWithError("no enemy template");
            return;
        }
    }
    engine->RunFrames(2);
    for (Optimize* o : engine->FindObjectsOfType<Optimize>()) o->SetState(true);
    engine->RunFrames(30);

    for (auto _ : state) engine->RunFrames(1);

    // Where a frame goes, from frames timed part by part (the timing itself costs, so these
    // frames stay out of the measurement above).
    constexpr int Sampled = 300;
    ComponentClock clock;
    engine->SetComponentClock(&clock);
    engine->RunFrames(Sampled);
    engine->SetComponentClock(nullptr);

    state.SetLabel(fixtures::TopComponents(clock, Sampled));
    state.counters["enemies"] = Enemies;
}
BENCHMARK(BM_TwoHundredEnemiesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
