#pragma once
// A boss arena built from its real level, with what every boss test needs around it: stepping
// by frames, seconds or until a condition, the keys, the arena walls, the per-level save and a
// screenshot in the test's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/world_scenes.h"
#include "enemies/bosses/boss_wall.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/backend/backend.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/services/files.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

namespace boss_arena {

class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GlobalVariables::ResetToDefaults();
        game::LevelVariables::Reset();
    }
    void TearDown() override { game::GlobalVariables::ResetToDefaults(); }

    // The arena of `world` at layout `level` built afresh, `save` written as its per-level save
    // first, then `frames` run so the player stands at its door.
    void Load(int world, int level, const std::string& save = "", int frames = 5) {
        ASSERT_TRUE(game::StartInLevel(world, level));
        _world = world;
        trace.reset();
        engine.reset();
        engine = testing_support::MakeEngine();
        trace = std::make_unique<testing_support::TraceRecorder>(*engine);
        if (!save.empty()) platform::Files::Of(*engine).WriteAllText(SaveFile(world), save);
        engine->LoadScene("World" + std::to_string(world));
        Step(frames);
    }
    static std::string SaveFile(int world) { return "/savedlevel0_" + std::to_string(world) + "_6.json"; }

    // Called after every frame the test steps, for records kept frame by frame.
    virtual void AfterStep() {}
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            testing_support::Step(*engine);
            AfterStep();
        }
    }
    void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    // Steps until the condition holds; false after the limit.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    game::GameManager& gm() { return game::GameManager::Instance(*engine); }
    game::CharacterBehavior* PlayerOne() { return gm().Player.Get(); }
    game::CameraController& Camera() {
        return *engine->FindWithTag("MainCamera")->GetComponent<game::CameraController>();
    }
    void Key(const char* key, bool down) { engine->Service<platform::InputManager>().SimulateKey(key, down); }
    // Holds right until the condition holds (the boss has sensed player one).
    void WalkInUntil(const std::function<bool()>& sensed) {
        Key("Right", true);
        ASSERT_TRUE(RunUntil(sensed, 10)) << "the boss never sensed the player";
        Key("Right", false);
    }

    // The walls in their closing order.
    std::vector<game::BossWall*> Walls() {
        std::vector<game::BossWall*> walls = engine->FindObjectsOfType<game::BossWall>();
        std::sort(walls.begin(), walls.end(), [](game::BossWall* a, game::BossWall* b) { return a->Order < b->Order; });
        return walls;
    }
    int WallCount() { return static_cast<int>(Walls().size()); }
    int ClosedWalls() {
        int n = 0;
        for (game::BossWall* w : Walls()) n += w->GetObject().Layer() == platform::Layers::Platforms;
        return n;
    }

    bool Traced(const std::string& text) { return trace->Text().find(text) != std::string::npos; }
    // The level's state written as leaving it by a door writes it.
    std::optional<std::string> SaveLevel() {
        engine->FindObjectOfType<game::PickerTileMap>()->SaveLevel();
        return platform::Files::Of(*engine).ReadAllText(SaveFile(_world));
    }
    // The picture the player sees now, in the test's data folder; its path, empty on failure.
    std::string Screenshot(const std::string& name) {
        platform::RenderSystem& render = platform::RenderSystem::Of(*engine);
        render.SetBackend(platform::MakeHeadlessBackend({}));
        Step();
        const std::string path = engine->Config().dataDir + "/" + name;
        const bool saved = render.SaveScreenshot(path);
        EXPECT_TRUE(saved) << path;
        render.SetBackend(nullptr);  // drawing every frame would only slow the test down
        // The data folder goes with the engine; DEZ_TEST_SCREENSHOTS keeps a copy to look at.
        if (const char* keep = std::getenv("DEZ_TEST_SCREENSHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return saved ? path : std::string();
    }

    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<testing_support::TraceRecorder> trace;

private:
    int _world = 0;
};

}  // namespace boss_arena
