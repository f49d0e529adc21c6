#pragma once
// The drill's and the drone's arenas built from their real levels, with the helpers their
// scenario tests share: stepping by seconds or until a condition, the arena walls, a
// screenshot in the test's data folder and the per-level save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/world_scenes.h"
#include "enemies/bosses/boss_wall.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/backend.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

namespace drill_drone_arena {

class ArenaTest : public ::testing::Test {
protected:
    ArenaTest(int world, int level) : _world(world), _level(level) {}

    void SetUp() override {
        game::GlobalVariables::ResetToDefaults();
        game::LevelVariables::Reset();
        Load();
    }
    void TearDown() override { game::GlobalVariables::ResetToDefaults(); }

    // The arena built afresh; `save` is written as its per-level save file first.
    void Load(const std::string& save = "") {
        ASSERT_TRUE(game::StartInLevel(_world, _level));
        trace.reset();
        engine.reset();
        engine = testing_support::MakeEngine();
        trace = std::make_unique<testing_support::TraceRecorder>(*engine);
        if (!save.empty()) platform::Files::Of(*engine).WriteAllText(SaveFile(), save);
        engine->LoadScene("World" + std::to_string(_world));
        testing_support::Step(*engine, 5);
    }
    std::string SaveFile() const { return "/savedlevel0_" + std::to_string(_world) + "_6.json"; }

    game::GameManager& gm() { return game::GameManager::Instance(*engine); }
    game::CharacterBehavior* PlayerOne() { return gm().Player.Get(); }
    void Key(const char* key, bool down) { engine->Service<platform::InputManager>().SimulateKey(key, down); }
    void Run(float seconds) { testing_support::Step(*engine, static_cast<int>(seconds * 60 + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            testing_support::Step(*engine);
        }
        return done();
    }
    // Walks right until the condition holds (the boss has sensed player one).
    void WalkInUntil(const std::function<bool()>& sensed) {
        Key("Right", true);
        ASSERT_TRUE(RunUntil(sensed, 10)) << "the boss never sensed the player";
        Key("Right", false);
    }
    // Player one stands where it is with health to spare: the test does the fighting.
    void Sturdy() { PlayerOne()->Health = 999; }

    std::vector<game::BossWall*> Walls() { return engine->FindObjectsOfType<game::BossWall>(); }
    int ClosedWalls() {
        int n = 0;
        for (game::BossWall* w : Walls()) n += w->GetObject().Layer() == platform::Layers::Platforms;
        return n;
    }
    bool EveryWallRecordedOpen() {
        for (game::BossWall* w : Walls())
            if (!game::LevelVariables::blockState[w->SaveIndex]) return false;
        return true;
    }
    // The picture the player sees now, in the test's data folder.
    std::string Screenshot(const std::string& name) {
        platform::RenderSystem& render = platform::RenderSystem::Of(*engine);
        render.SetBackend(platform::MakeHeadlessBackend({}));
        testing_support::Step(*engine);
        const std::string path = engine->Config().dataDir + "/" + name;
        EXPECT_TRUE(render.SaveScreenshot(path));
        render.SetBackend(nullptr);  // drawing every frame would only slow the test down
        // The data folder goes with the engine; DEZ_TEST_SCREENSHOTS keeps a copy to look at.
        if (const char* keep = std::getenv("DEZ_TEST_SCREENSHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return path;
    }
    bool Traced(const std::string& text) { return trace->Text().find(text) != std::string::npos; }
    // The level's state written as leaving it by a door writes it.
    std::optional<std::string> SaveLevel() {
        engine->FindObjectOfType<game::PickerTileMap>()->SaveLevel();
        return platform::Files::Of(*engine).ReadAllText(SaveFile());
    }

    // From a boss's death on: `delay` s later the win is recorded, the gems come back and the
    // regular music plays; the walls open one by one after it; left through a door, the next
    // visit finds neither the boss nor its walls.
    template <class BossType>
    void ExpectTheArenaOpensAfter(float delay, int stolen) {
        const int walls = static_cast<int>(Walls().size());
        Run(delay - 0.1f);
        EXPECT_FALSE(game::LevelVariables::bossDefeated);
        const int held = gm().Points();  // what the boss dropped, picked up
        Run(0.2f);
        EXPECT_TRUE(game::LevelVariables::bossDefeated);
        EXPECT_TRUE(Traced("event bossDefeated"));
        EXPECT_EQ(gm().Points(), held + stolen) << "the gems come back";
        platform::AudioSource* bossMusic = game::SoundManager::Instance(*engine).bossMusic.Get();
        EXPECT_TRUE(bossMusic && !bossMusic->IsPlaying());
        Run(3 + 0.125f * static_cast<float>(walls) + 0.5f);
        EXPECT_EQ(ClosedWalls(), 0);
        EXPECT_TRUE(EveryWallRecordedOpen());
        EXPECT_EQ(engine->GetLog().ErrorCount(), 0);

        std::optional<std::string> saved = SaveLevel();
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
        Load(*saved);
        EXPECT_EQ(engine->FindObjectOfType<BossType>(), nullptr);
        EXPECT_TRUE(Walls().empty());
    }

    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<testing_support::TraceRecorder> trace;

private:
    int _world, _level;
};

}  // namespace drill_drone_arena
