// The character controller's physics step in the arena, for 1, 10 and 100 characters.
// Reported per character-step and as the fraction of a 16.7 ms frame that one step of all
// characters takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "fixtures/controller_arena.h"

namespace {

using platform::Vec2;
using L = game::ControllerArenaLayout;

// Characters spread over the arena, running back and forth across its pieces.
void BM_ControllerStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto arena = fixtures::ControllerArena::Make();
    std::vector<game::BriskController*> boxes;
    for (int i = 0; i < count; ++i) {
        float x = L::FloorLeft + 3 + (L::FloorRight - L::FloorLeft - 6) * float(i) / float(count);
        boxes.push_back(&arena.Spawn({x, 3 + float(i % 5)}));
        arena.PilotOf(*boxes.back()).SetInput(i % 2 ? 1.0f : -1.0f);
    }
    arena.Step(30);  // everyone landed and running

    int frame = 0;
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto* box : boxes) box->FixedUpdate();
        // Turn around now and then so they keep meeting walls, slopes and ledges.
        if (++frame % 60 == 0)
            for (auto* box : boxes) {
                auto& pilot = arena.PilotOf(*box);
                pilot.SetInput(-pilot.Readout.MoveX);
                pilot.Update();
            }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double perStep = seconds / double(state.iterations());
    state.counters["ns_per_character_step"] = perStep * 1e9 / count;
    state.counters["percent_of_frame"] = 100 * perStep / (1.0 / 60.0);
}
BENCHMARK(BM_ControllerStep)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
