// Reading a level's layout text into its records: the parse share of the 2.5 ms level build.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/level/level_layout.h"

namespace {

std::string LevelText(const char* name) {
    // Binary mode keeps line endings as they are, so the text's size is the file's size in bytes.
    std::ifstream in(std::string(DEZ_SOURCE_ASSETS) + "/Levels/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_ReadLayout(benchmark::State& state, const char* name) {
    // Loaded once, before the loop, so the timing covers parsing and no disk access.
    std::string text = LevelText(name);
    for (auto _ : state) {
        auto result = game::LevelLayout::Read(text);
        benchmark::DoNotOptimize(result);
    }
    // Each iteration parses the whole text: 10 passes over 2,000 bytes count as 20,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK_CAPTURE(BM_ReadLayout, level2, "level2.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadLayout, level1002, "level1002.json")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
