// World 1's enemies as a player meets them: woken by the thaw of the player's arrival, and
// shot down by the level 1 play-through with their drops thrown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/scenes/world_scenes.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/coin.h"
#include "platform/input/input_manager.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

std::string ReadReplay(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/replays/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Guards {
    Health* hill = nullptr;    // on the hill's top
    Health* beyond = nullptr;  // between the hill and the pit
};

Guards Find(Engine& engine) {
    Guards g;
    for (Health* h : engine.FindObjectsOfType<Health>()) {
        if (h->GetObject().TemplatePath() != "Enemies/Guard") continue;
        (h->GetTransform().Position().y > -15 ? g.hill : g.beyond) = h;
    }
    return g;
}

bool Awake(Health* h) { return h->GetComponent<EnemyController>()->Enabled(); }

TEST(World1EnemiesScenario, TheArrivalWakesTheGuardsAndThePlayThroughShootsThemDown) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(ReadReplay("world1_level1.txt"), "world1_level1.txt"));
    engine->LoadScene("World1");
    Step(*engine, 2);
    Guards g = Find(*engine);
    ASSERT_NE(g.hill, nullptr);
    ASSERT_NE(g.beyond, nullptr);
    Step(*engine, 60);  // the door's thaw, 0.75 s after the arrival, reaches both
    EXPECT_TRUE(Awake(g.hill));
    EXPECT_TRUE(g.hill->GetComponent<AISimpleWalk>()->Active());
    EXPECT_TRUE(Awake(g.beyond)) << "woken off screen, it runs until it is seen and left";

    // The replay shoots both on its way to the door.
    bool hillDown = false, beyondDown = false;
    int thrown = 0;
    for (int frame = 0; frame < 300 && !(hillDown && beyondDown); ++frame) {
        Step(*engine);
        hillDown = hillDown || g.hill->IsDestroyed();
        beyondDown = beyondDown || g.beyond->IsDestroyed();
        thrown = std::max(thrown, static_cast<int>(engine->FindObjectsOfType<Coin>().size()));
    }
    EXPECT_TRUE(hillDown);
    EXPECT_TRUE(beyondDown);
    EXPECT_GE(thrown, 3) << "mini gems thrown";
    EXPECT_EQ(GameManager::Instance(*engine).Player->Health, GlobalVariables::StartHealth) << "untouched";
    GlobalVariables::ResetToDefaults();
}

}  // namespace
