// A frame of the densest World 1 level, logic only (no renderer), with every object its
// layout places switched on and both players holding right: its cost against the 2 % budget
// (330 µs of a 16.7 ms frame), and the five component types that take the most of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/content.h"
#include "fixtures/clock_label.h"
#include "game/level/level_layout.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/core/engine.h"
#include "platform/input/input_manager.h"

using namespace platform;
using namespace game;

namespace {

// The World 1 level whose layout places the most objects.
int DensestLevelIndex(Engine& engine) {
    int best = 0;
    std::size_t most = 0;
    for (int i = 0; i < 3; ++i) {
        auto text = engine.LoadTextAsset("Levels/level" + std::to_string(i + 1));
        if (!text) continue;
        auto read = LevelLayout::Read(*text);
        std::size_t placed = 0;
        LevelLayout::ForEachCell(read.Level.Objects, [&](int, const PickerCell& c) { placed += !c.Prefab.empty(); });
        if (placed > most) {
            most = placed;
            best = i;
        }
    }
    return best;
}

void BM_DensestLevelFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    engine->GetLog().SetEcho(false);
    RegisterContent(*engine);
    GlobalVariables::ResetToDefaults();
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = DensestLevelIndex(*engine);
    GlobalVariables::TwoPlayer = true;
    auto& input = engine->Service<InputManager>();
    const Controller& pad = input.SimulateControllerConnected("bench pad");
    int padId = pad.Id;
    engine->LoadScene("World1");
    engine->RunFrames(60);  // the players come through their door
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    if (!grid || !grid->Objects) {
        state.SkipWithError("World 1 did not build");
        return;
    }
    std::size_t placed = grid->Objects->Children().size();
    for (Object* o : grid->Objects->Children()) o->SetActive(true);
    input.SimulateKey("Right", true);
    input.SimulatePadAxis(padId, "leftx", 1.0f);
    engine->RunFrames(30);

    ComponentClock clock;
    engine->SetComponentClock(&clock);
    for (auto _ : state) engine->RunFrames(1);
    engine->SetComponentClock(nullptr);

    state.SetLabel(fixtures::TopComponents(clock, static_cast<double>(state.iterations())));
    state.counters["placed_objects"] = static_cast<double>(placed);
    state.counters["level"] = GlobalVariables::LevelIndex + 1;
}
BENCHMARK(BM_DensestLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
