// World 1, level 1 played from a replay: player one runs and jumps through the level
// collecting its gems and its special gem, while the camera keeps it in view every frame and
// the gun fires.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/coin.h"
#include "platform/input/input_manager.h"
#include "platform/render/camera.h"
#include "player/character_behavior.h"
#include "player/simple_projectile.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string ReplayPath = std::string(DEZ_TEST_FIXTURES) + "/replays/world1_level1_gems.txt";
constexpr int Frames = 900;

TEST(World1GemsScenario, AReplayCollectsTheLevelsGemsWithThePlayerAlwaysInViewAndFires) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(ReadFile(ReplayPath)));
    TraceRecorder trace(*engine);
    engine->LoadScene("World1");
    Step(*engine);

    // What the level holds, as placed: the special gem above the spikes pays its points too.
    int placedPoints = 0, placedSpecial = 0;
    for (Coin* coin : engine->FindObjectsOfType<Coin>()) {
        placedSpecial += coin->Special;
        placedPoints += coin->PointsToAdd;
    }
    ASSERT_EQ(placedPoints, 3 * 14 + 3 * 12 + 2 * 14 + 8);
    ASSERT_EQ(placedSpecial, 1);

    bool shotSeen = false;
    for (int frame = 1; frame < Frames; ++frame) {
        Step(*engine);
        CharacterBehavior* one = GameManager::Instance(*engine).Player.Get();
        Object* cameraObject = engine->FindWithTag("MainCamera");
        ASSERT_NE(cameraObject, nullptr);
        shotSeen = shotSeen || !engine->FindObjectsOfType<SimpleProjectile>().empty();
        if (!one || frame < 30) continue;  // the door lets the player in first
        Rect view = cameraObject->GetComponent<Camera>()->ViewRect();
        ASSERT_TRUE(view.Contains(one->GetTransform().Position().xy()))
            << "frame " << frame << ": player at " << one->GetTransform().Position().x << ", "
            << one->GetTransform().Position().y;
    }
    GameManager& manager = GameManager::Instance(*engine);
    // The guard shot on the hill drops mini gems; they come home on top of the placed ones.
    EXPECT_GT(manager.Points(), placedPoints);
    for (Coin* coin : engine->FindObjectsOfType<Coin>())
        EXPECT_TRUE(coin->GetObject().Name().starts_with("MiniPopGem")) << coin->GetObject().Name() << " left behind";
    EXPECT_EQ(manager.SpecialPoints(), placedSpecial);
    EXPECT_EQ(manager.Player->Health, 5) << "the spikes never touched";
    EXPECT_TRUE(shotSeen);
    // The trace's count after the last pickup is the whole level's.
    std::string last = "gems " + std::to_string(placedPoints) + ", special gems " + std::to_string(placedSpecial);
    EXPECT_NE(trace.Text().find(last), std::string::npos) << trace.Text();
}

}  // namespace
