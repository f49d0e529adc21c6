// One player character on its controller in the arena: a whole frame (its frame rules, its
// physics step and the controller's) against the same arena with no one in it.
#include <benchmark/benchmark.h>

#include "content/templates/player_templates.h"
#include "fixtures/controller_arena.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "player/character_behavior.h"

namespace {

struct Run {
    fixtures::ControllerArena arena = fixtures::ControllerArena::Make();
    game::CharacterBehavior* player = nullptr;
    int frame = 0;

    explicit Run(bool withPlayer) {
        game::GlobalVariables::ResetToDefaults();
        if (!withPlayer) return;
        platform::Engine& e = *arena.engine;
        game::RegisterPlayerTemplates(e);
        auto& manager = e.CreateObject("GameManagers").AddComponent<game::GameManager>();
        platform::Object* dez = e.Instantiate("PlayableCharacters/Dez", {4, 1, 0});
        player = dez->GetComponent<game::CharacterBehavior>();
        manager.Player = player;
        arena.Step(2);
        manager.CanMove = true;
        manager.SetPoints(300);
    }

    // Runs right and left across the arena's pieces, jumping now and then.
    void Frame() {
        if (player) {
            float h = (frame / 120) % 2 ? -1.0f : 1.0f;  // 32 units each way, clear of the walls
            player->SetVerticalMove(0);
            player->SetHorizontalMove(h);
            if (frame % 40 == 0) player->JumpStart();
            if (frame % 40 == 20) player->JumpStop();
        }
        ++frame;
        arena.Step();
    }
};

// The share of a 16.7 ms frame one iteration takes.
void Report(benchmark::State& state) {
    state.counters["frame_fraction"] = benchmark::Counter(
        1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ArenaFrameEmpty(benchmark::State& state) {
    Run run(false);
    for (auto _ : state) run.Frame();
    Report(state);
}
BENCHMARK(BM_ArenaFrameEmpty);

void BM_ArenaFrameOnePlayer(benchmark::State& state) {
    Run run(true);
    for (auto _ : state) run.Frame();
    Report(state);
}
BENCHMARK(BM_ArenaFrameOnePlayer);

}  // namespace

BENCHMARK_MAIN();
