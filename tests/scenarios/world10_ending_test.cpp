// The game's last level played to its end: the beetle beaten on its arena (World 10, level
// 70), the forward door taken, and the chain after world 10 followed through the ending story
// and the credits back to the main menu, with the win kept in the level's save.
#include <gtest/gtest.h>

#include "content/scenes/world_scenes.h"
#include "enemies/bosses/boss_beetle.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

TEST(World10EndingTest, BeatingTheBeetleAndTakingTheDoorEndsTheGame) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    ASSERT_TRUE(StartInLevel(10, 70));
    auto engine = testing_support::MakeEngine();
    if (!engine->HasScene("MainMenu")) engine->RegisterScene("MainMenu", [](Engine&) {});
    testing_support::TraceRecorder trace(*engine);
    engine->LoadScene("World10");
    auto run = [&](float seconds) { testing_support::Step(*engine, static_cast<int>(seconds * 60 + 0.5f)); };
    auto runUntil = [&](const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) testing_support::Step(*engine);
        return done();
    };
    run(1);
    BossBeetle* beetle = engine->FindObjectOfType<BossBeetle>();
    ASSERT_NE(beetle, nullptr);
    GameManager& gm = GameManager::Instance(*engine);
    CharacterBehavior* one = gm.Player.Get();
    ASSERT_NE(one, nullptr);
    auto placeAt = [&](float x) { one->GetTransform().SetPosition({x, -19, one->GetTransform().Position().z}); };

    // The fight, won with the strongest of shots.
    one->Health = 50;
    placeAt(-1);
    ASSERT_TRUE(runUntil([&] { return beetle->Started(); }, 3));
    run(5);
    Health& health = *beetle->GetComponent<Health>();
    health.TakeDamage(health.CurrentHealth, &one->GetObject(), false);
    ASSERT_TRUE(runUntil([&] { return LevelVariables::bossDefeated; }, 3));
    auto closed = [&] {
        int n = 0;
        for (BossWall* w : engine->FindObjectsOfType<BossWall>()) n += w->GetObject().Layer() == Layers::Platforms;
        return n;
    };
    ASSERT_TRUE(runUntil([&] { return closed() == 0; }, 8));

    // Out through the opened wall to the forward door.
    placeAt(9);
    engine->Service<InputManager>().SimulateKey("Right", true);
    ASSERT_TRUE(runUntil([&] { return engine->SceneName() == "EndStory"; }, 10)) << engine->SceneName();
    engine->Service<InputManager>().SimulateKey("Right", false);
    std::optional<std::string> saved = Files::Of(*engine).ReadAllText("/savedlevel0_10_6.json");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
    EXPECT_NE(trace.Text().find("world_complete"), std::string::npos);

    // The story, the credits, the main menu.
    ASSERT_TRUE(runUntil([&] { return engine->SceneName() == "EndCredits"; }, 15));
    ASSERT_TRUE(runUntil([&] { return engine->SceneName() == "MainMenu"; }, 90));
    for (const auto& line : trace.Lines()) EXPECT_EQ(line.find(" error "), std::string::npos) << line;
    GlobalVariables::ResetToDefaults();
}

}  // namespace
