// Building a level from its layout file: reading the text asset, parsing it, filling the
// three tile maps and placing every object. Measured on the largest World 1 level; the goals'
// figure is "median_ms", the median single build (or parse) on the thread's clock, and its
// median over five repetitions.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "fixtures/thread_clock.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/core/engine.h"

using namespace platform;
using namespace game;

namespace {

constexpr int LargestWorld1LevelIndex = 2;  // level 3

struct World1 {
    std::unique_ptr<Engine> engine;
    PickerTileMap* grid = nullptr;
    World1() {
        engine = std::make_unique<Engine>();
        engine->GetLog().SetEcho(false);
        RegisterContent(*engine);
        GlobalVariables::ResetToDefaults();
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = LargestWorld1LevelIndex;
        engine->LoadScene("World1");
        engine->RunFrames(1);
        grid = engine->FindObjectOfType<PickerTileMap>();
    }
};

void BM_BuildLargestWorld1Level(benchmark::State& state) {
    World1 world;
    if (!world.grid || world.grid->LevelNumber != 3) {
        state.SkipWithError("World 1 level 3 did not build");
        return;
    }
    std::size_t objects = 0, tiles = 0;
    fixtures::RunTimes builds;
    for (auto _ : state) {
        builds.Start();
        world.grid->LoadLayout();
        builds.Stop();
        state.PauseTiming();
        objects = world.grid->Objects->Children().size();
        tiles = world.grid->TileMap->TileCount() + world.grid->DetailMap->TileCount() +
                world.grid->BackgroundMap->TileCount();
        world.engine->RunFrames(1);  // the previous build's objects go at the frame's end
        state.ResumeTiming();
    }
    state.counters["median_ms"] = builds.MedianMilliseconds();
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_BuildLargestWorld1Level)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same without the file read and the tile maps: parsing alone.
void BM_ParseLargestWorld1Layout(benchmark::State& state) {
    World1 world;
    std::optional<std::string> text = world.engine->LoadTextAsset("Levels/level3");
    if (!text) {
        state.SkipWithError("Levels/level3 is missing");
        return;
    }
    fixtures::RunTimes parses;
    for (auto _ : state) {
        parses.Start();
        benchmark::DoNotOptimize(LevelLayout::ReadInPlace(*text));
        parses.Stop();
    }
    state.counters["median_ms"] = parses.MedianMilliseconds();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ParseLargestWorld1Layout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
