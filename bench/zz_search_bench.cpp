/*
 * Plays a recorded input file through World1 without a window and prints what happened as text.
 * The replay is loaded before the scene, then the engine is stepped one frame of 1/60 s at a time,
 * and after each step the player is looked up afresh. Selected log lines are printed by a sink
 * while the frames run; the totals come from the game manager at the end.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "content/content.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/coin.h"
#include "platform/core/engine.h"
#include "platform/input/input_manager.h"
#include "platform/render/camera.h"
#include "player/character_behavior.h"
using namespace platform;
using namespace game;
int main(int argc, char** argv) {
    std::ifstream in(argv[1]);
    std::stringstream s; s << in.rdbuf();
    int frames = argc > 2 ? atoi(argv[2]) : 900;
    // 0 turns off both the coin list and the periodic position lines; 60 prints a position once
    // per second of game time.
    int every = argc > 3 ? atoi(argv[3]) : 0;
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    EngineConfig config; config.headless = true; char tmpl[] = "/tmp/rs/dataXXXXXX"; config.dataDir = mkdtemp(tmpl);
    Engine engine(config);
    engine.GetLog().SetEcho(false);
    RegisterContent(engine);
    engine.Service<InputManager>().LoadReplay(s.str());
    engine.GetLog().AddSink([](LogLevel, std::uint64_t f, std::string_view m) { if (m.find("Collected") != std::string_view::npos || m.find("death")!=std::string_view::npos|| m.find("Spike")!=std::string_view::npos) printf("%llu %.*s\n", (unsigned long long)f, (int)m.size(), m.data()); });
    engine.LoadScene("World1");
    engine.RunFrames(1, 1.0f/60);
    if (every) for (Coin* c : engine.FindObjectsOfType<Coin>()) { auto p = c->GetTransform().Position(); printf("coin %s %.2f %.2f special %d\n", c->GetObject().Name().c_str(), p.x, p.y, c->Special); }
    bool outOfView = false;
    // The frame already run counts as the first, so 900 means 1 + 899 steps.
    for (int f = 1; f < frames; ++f) {
        engine.RunFrames(1, 1.0f/60);
        CharacterBehavior* one = GameManager::Instance(engine).Player.Get();
        if (!one) continue;
        auto p = one->GetTransform().Position();
        if (f >= 30) {
            Rect view = engine.FindWithTag("MainCamera")->GetComponent<Camera>()->ViewRect();
            // The flag is never cleared, so just the first frame outside the view is printed.
            if (!view.Contains(p.xy())) { if (!outOfView) printf("OUT f %d x %.2f y %.2f view %.2f %.2f %.2f %.2f\n", f, p.x, p.y, view.x, view.y, view.width, view.height); outOfView = true; }
        }
        if (every && f % every == 0) printf("f %d x %.2f y %.2f health %d grounded? \n", f, p.x, p.y, one->Health);
    }
    auto& m = GameManager::Instance(engine);
    if (CharacterBehavior* one = m.Player.Get()) { auto p = one->GetTransform().Position(); printf("END %.3f %.3f %d\n", p.x, p.y, one->Health); }
    std::filesystem::remove_all(config.dataDir);
    printf("RESULT points %d special %d outOfView %d\n", m.Points(), m.SpecialPoints(), outOfView);
}
