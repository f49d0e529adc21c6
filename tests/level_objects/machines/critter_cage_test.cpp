// The critter cage of World 1's first level: the call for help when a player comes near,
// the rescue when its plug is pulled (event, celebration, rocket, reward, the spawned
// rocket switched off at the end), and a level entered again after the rescue.
#include <gtest/gtest.h>

#include "enemies/control/ai_react.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/machines/critter_cage.h"
#include "level_objects/power/plug.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "platform/services/files.h"
#include "platform/ui/speech_bubble.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr float PlugX = -19, CageX = -13, GroundY = -19;

class CritterCageTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        events = std::make_unique<RecordingAnalyticsSink>(*engine);
    }
    void TearDown() override { events.reset(); }

    void Start() {
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine->LoadScene("World1");
        Step(*engine, 70);  // the door has let player one out
        ASSERT_NE(cage(), nullptr);
    }
    CritterCage* cage() { return engine->FindObjectOfType<CritterCage>(); }
    CharacterBehavior& player() { return *GameManager::Instance(*engine).Player; }
    void PutPlayerAt(float x) {
        player().GetTransform().SetPosition({x, GroundY, 0});
        Step(*engine, 3);
    }
    std::vector<std::string> Bubbles() {
        std::vector<std::string> out;
        for (SpeechBubble* b : engine->FindObjectsOfType<SpeechBubble>()) out.push_back(b->Text);
        return out;
    }
    int Events(const std::string& name) {
        int n = 0;
        for (const std::string& e : events->Names()) n += e == name;
        return n;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<RecordingAnalyticsSink> events;
};

TEST_F(CritterCageTest, TheCritterCallsForHelpOnceWhenAPlayerComesNear) {
    Start();
    EXPECT_TRUE(Bubbles().empty());
    PutPlayerAt(CageX - 2);
    EXPECT_TRUE(cage()->reacted);
    EXPECT_EQ(Bubbles(), std::vector<std::string>{"Help! Over here!"});
    Step(*engine, 200);
    EXPECT_TRUE(Bubbles().empty()) << "said for 3 s";
    PutPlayerAt(CageX + 20);
    PutPlayerAt(CageX - 2);
    EXPECT_TRUE(Bubbles().empty()) << "only the first time";
}

TEST_F(CritterCageTest, PullingThePlugFreesTheCritterWhichFliesOffAndLeavesTheReward) {
    Start();
    CritterCage& c = *cage();
    Object* reward = c.Reward.Get();
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->ActiveSelf());
    PutPlayerAt(PlugX);
    Step(*engine, 5);
    ASSERT_TRUE(player().BehaviorState.CanPickup);
    player().Pickup();

    // The walk at 0.5 s finds the cage beside the cable: the bars flicker, Open(1) waits.
    Step(*engine, 30);
    EXPECT_FALSE(c.opened);
    Step(*engine, 60);
    ASSERT_TRUE(c.opened) << "1.5 s after the pull";
    EXPECT_TRUE(LevelVariables::critterFound);
    ASSERT_EQ(Events("critter_found"), 1);
    const AnalyticsEvent& found = events->Events().back();
    EXPECT_EQ(std::get<int>(*found.Find("level")), 0);
    EXPECT_EQ(std::get<int>(*found.Find("world")), 1);
    EXPECT_GT(std::get<float>(*found.Find("time_elapsed")), 1.5f);
    EXPECT_TRUE(c.critterAnimator->GetBool("Celebrate"));
    EXPECT_TRUE(c.cageAnimator->GetBool("Disable"));
    EXPECT_FALSE(c.react->Enabled());
    EXPECT_EQ(Bubbles(), std::vector<std::string>{"Thank you!"});

    // Two seconds later the critter takes off in its rocket.
    Step(*engine, 119);
    EXPECT_FALSE(c.TakeOff);
    Step(*engine);
    ASSERT_TRUE(c.TakeOff);
    Object* rocket = c.rocket.Get();
    ASSERT_NE(rocket, nullptr);
    EXPECT_FALSE(c.critter->Enabled());
    EXPECT_TRUE(c.cageAnimator->GetBool("Detach"));
    EXPECT_TRUE(rocket->GetComponent<Animator>()->GetBool("Celebrate"));
    float y = rocket->GetTransform().Position().y;

    // Half a second on, the reward is out and the cage is out of the way.
    Step(*engine, 30);
    EXPECT_TRUE(reward->ActiveSelf());
    EXPECT_EQ(c.GetObject().Layer(), Layers::Enemies);
    EXPECT_EQ(c.Cage->Layer(), Layers::Enemies);
    EXPECT_FALSE(c.GetComponent<BoxCollider2D>()->Enabled());
    EXPECT_GT(rocket->GetTransform().Position().y, y);

    // The rocket speeds up to 15 units a second and, ten seconds later, stops and goes.
    Step(*engine, 599);
    EXPECT_FLOAT_EQ(c.rocketSpeed, CritterCage::MaxRocketSpeed);
    EXPECT_TRUE(rocket->ActiveSelf());
    Step(*engine);
    EXPECT_FALSE(c.TakeOff);
    EXPECT_FALSE(rocket->ActiveSelf()) << "the spawned rocket is switched off";
    EXPECT_NE(engine->Instantiate(c.CritterRocket, {0, 0, 0}), nullptr) << "its template is untouched";
    Step(*engine, 120);
    EXPECT_EQ(Events("critter_found"), 1);
}

TEST_F(CritterCageTest, ACritterFreedOnAnEarlierVisitIsGoneAndSilent) {
    Files::Of(*engine).WriteAllText("/savedlevel0_1_0.json", R"({"switchState": [true], "critterFound": true})");
    Start();
    CritterCage& c = *cage();
    EXPECT_TRUE(LevelVariables::critterFound);
    EXPECT_FALSE(c.critter->Enabled());
    EXPECT_FALSE(c.Cage->ActiveSelf());
    EXPECT_FALSE(c.react->Enabled());
    EXPECT_FALSE(c.GetComponent<BoxCollider2D>()->Enabled());
    PutPlayerAt(CageX - 2);
    Step(*engine, 60);
    EXPECT_FALSE(c.reacted);
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_FALSE(c.opened) << "the instant pull's InstantOpen only waits";
    EXPECT_EQ(Events("critter_found"), 0);
}

}  // namespace
