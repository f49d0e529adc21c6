// A hint owl on the road of a real World 3 scene, met as a player meets it: quiet until player
// one walks up, then its lines one after the other in a bubble over it, while he runs on
// through it unhurt; once the talk is over it waits, and says it all again when he comes back.
#include <gtest/gtest.h>

#include <string>

#include "enemies/creatures/hint_creature.h"
#include "game/chat/ai_say_things.h"
#include "game/chat/dialogue_zone.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/input/input_manager.h"
#include "platform/ui/speech_bubble.h"
#include "player/character_behavior.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::CellX;
using testing_support::Grid;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

constexpr int OwlColumn = 16;

std::string OwlLevel() {
    return "[Tiles]\nkey # frame=0\n" + Grid(40, {{30, std::string(40, '#')}, {31, std::string(40, '#')}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\nkey H prefab=Hints/Plug\n" +
           Grid(40, {{29, "..<.............H.....................>."}});
}

class HintCreatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        ASSERT_TRUE(testing_support::LoadInlineLevel(*engine, OwlLevel(), 3));
        owl = engine->FindObjectOfType<HintCreature>();
        ASSERT_NE(owl, nullptr);
        one = GameManager::Instance(*engine).Player.Get();
        ASSERT_NE(one, nullptr);
    }
    void TearDown() override {
        trace.reset();
        GlobalVariables::ResetToDefaults();
    }
    void Hold(const char* key, bool down) { engine->Service<InputManager>().SimulateKey(key, down); }
    void Seconds(float s) { Step(*engine, static_cast<int>(s * 60 + 0.5f)); }
    float OneX() { return one->GetTransform().Position().x; }
    // The bubble over the owl, or "" when it says nothing.
    std::string Said() {
        for (SpeechBubble* bubble : engine->FindObjectsOfType<SpeechBubble>())
            if (bubble->Target() == &owl->GetObject()) return bubble->Text;
        return "";
    }
    const std::string& Line(int i) { return owl->GetComponent<AISayThings>()->thingsToSay.at(static_cast<std::size_t>(i)).thingToSay; }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
    HintCreature* owl = nullptr;
    CharacterBehavior* one = nullptr;
};

TEST_F(HintCreatureTest, PlayerOneHearsItsLinesInTurnRunsThroughItAndHearsThemAgainOnHisWayBack) {
    const DialogueZone& zone = *owl->zone.Get();
    ASSERT_EQ(zone.Dialogue.size(), 2u);
    ASSERT_TRUE(zone.DialogueSound) << "its talk sound is in the bank";
    const int health = one->Health;
    Seconds(1);
    EXPECT_EQ(Said(), "") << "quiet while no one is near";
    EXPECT_FALSE(zone.Playing());

    // Run right, past the owl: the first line goes up on the way in.
    Hold("D", true);
    std::string heard;
    for (int frame = 0; frame < 60 * 4 && OneX() < CellX(OwlColumn) + 8; ++frame) {
        Step(*engine);
        if (heard.empty()) heard = Said();
    }
    Hold("D", false);
    EXPECT_GT(OneX(), CellX(OwlColumn) + 8) << "nothing solid stops him at the owl";
    EXPECT_EQ(heard, Line(0));
    EXPECT_TRUE(zone.Playing());

    // The talk runs by itself: the second line, then a rest with nothing said.
    Seconds(3.3f);
    EXPECT_EQ(Said(), Line(1));
    Seconds(6);
    EXPECT_EQ(Said(), "");
    EXPECT_FALSE(zone.Playing()) << "open again, waiting for him";
    EXPECT_EQ(one->Health, health) << "harmless";

    // Back to it: the owl starts over.
    Hold("A", true);
    heard.clear();
    for (int frame = 0; frame < 60 * 3 && heard.empty(); ++frame) {
        Step(*engine);
        heard = Said();
    }
    Hold("A", false);
    EXPECT_EQ(heard, Line(0));
    for (const std::string& line : trace->Lines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

}  // namespace
