// The character controller's physics step in the arena, for 1, 10 and 100 characters.
// Reported per character-step and as the fraction of a 16.7 ms frame that one step of all
// characters takes, in thread time; BM_ControllerStepRatio measures 100 over 1 in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "fixtures/controller_arena.h"
#include "fixtures/thread_clock.h"

namespace {

using platform::Vec2;
using L = game::ControllerArenaLayout;
using fixtures::ThreadNanoseconds;

// Characters spread over the arena, running back and forth across its pieces.
struct Crowd {
    fixtures::ControllerArena arena = fixtures::ControllerArena::Make();
    std::vector<game::BriskController*> boxes;
    int frame = 0;

    explicit Crowd(int count) {
        for (int i = 0; i < count; ++i) {
            float x = L::FloorLeft + 3 + (L::FloorRight - L::FloorLeft - 6) * float(i) / float(count);
            boxes.push_back(&arena.Spawn({x, 3 + float(i % 5)}));
            arena.PilotOf(*boxes.back()).SetInput(i % 2 ? 1.0f : -1.0f);
        }
        arena.Step(30);  // everyone landed and running
    }

    // One physics step of every controller.
    void Step() {
        for (auto* box : boxes) box->FixedUpdate();
        // Turn around now and then so they keep meeting walls, slopes and ledges.
        if (++frame % 60 == 0)
            for (auto* box : boxes) {
                auto& pilot = arena.PilotOf(*box);
                pilot.SetInput(-pilot.Readout.MoveX);
                pilot.Update();
            }
    }

    // Nanoseconds per character-step over `steps` steps.
    double Time(int steps) {
        double started = ThreadNanoseconds();
        for (int i = 0; i < steps; ++i) Step();
        return (ThreadNanoseconds() - started) / steps / static_cast<double>(boxes.size());
    }
};

void BM_ControllerStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count);
    double started = ThreadNanoseconds();
    for (auto _ : state) crowd.Step();
    double perStep = (ThreadNanoseconds() - started) * 1e-9 / double(state.iterations());
    state.counters["ns_per_character_step"] = perStep * 1e9 / count;
    state.counters["percent_of_frame"] = 100 * perStep / (1.0 / 60.0);
}
BENCHMARK(BM_ControllerStep)->Arg(1)->Arg(10)->Arg(100);

// 100 characters against 1, measured in turns of a fraction of a millisecond each, so that
// other work on the machine weighs on both sides alike; the median of five repetitions. Each
// turn starts with an untimed step, so neither side pays for the other's cache misses.
void BM_ControllerStepRatio(benchmark::State& state) {
    Crowd one(1), hundred(100);
    double nsOne = 0, nsHundred = 0;
    for (auto _ : state) {
        one.Step();
        nsOne += one.Time(100);
        hundred.Step();
        nsHundred += hundred.Time(1);
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["ns_one"] = nsOne / turns;
    state.counters["ns_hundred"] = nsHundred / turns;
    state.counters["ratio"] = nsHundred / nsOne;
}
BENCHMARK(BM_ControllerStepRatio)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
