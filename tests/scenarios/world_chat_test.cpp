// The chat bar, talk zones and speech bubbles in a real "World1": hint chats slide in and
// name the buttons of the device in use, talk zones play their lines and let the critter go,
// and characters say their lines in bubbles.
#include <gtest/gtest.h>

#include "game/chat/ai_say_things.h"
#include "game/chat/chat_box.h"
#include "game/chat/chat_lines.h"
#include "game/chat/dialogue_zone.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/speech_bubble.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// Each test gets its own World1, already run for five frames, so the times in the tests count from
// 5/60 s and not from zero. The engine owns the scene; gui and chat are plain pointers into it and
// stay usable only while that scene is loaded.
class WorldChatTest : public ::testing::Test {
protected:
    // The run state is static and outlives any engine, so it is reset first and then pointed at
    // world 1 before the scene loads. The recorder is attached before LoadScene so that Logged can
    // also search what the load itself writes.
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        engine->LoadScene("World1");
        Step(*engine, 5);
        gui = GUIManager::Instance(*engine);
        ASSERT_NE(gui, nullptr);
        chat = gui->ChatBar.Get();
        ASSERT_NE(chat, nullptr);
    }
    void TearDown() override { trace.reset(); }
    CharacterBehavior* PlayerOne() { return GameManager::Instance(*engine).Player.Get(); }
    // 70 is the bar's hidden height and -70 its place in view; the tests tell the slide's state
    // from these two values.
    float BarY() { return chat->Bar->GetObject().GetComponent<RectTransform>()->AnchoredPosition.y; }
    std::string Shown() { return chat->ChatText->GetText(); }
    // Seconds of game time, in frames of 1/60 s.
    void Seconds(float s) { Step(*engine, static_cast<int>(s * 60 + 0.5f)); }
    bool Logged(const std::string& text) {
        for (const std::string& line : trace->Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
    GUIManager* gui = nullptr;
    ChatBox* chat = nullptr;
};

TEST_F(WorldChatTest, TheIntroSlidesInNamesTheButtonsAndLeaves) {
    // Player one's arrival on world 1's first level starts the intro after 1 s.
    ASSERT_EQ(chat->ThingsToSay.size(), 13u);
    EXPECT_FLOAT_EQ(BarY(), 70);
    // With SetUp's five frames this is frame 110, or 1.83 s: the 1 s wait and the 0.7 s slide are
    // over, with a few frames to spare.
    Seconds(1.75f);  // the bar is in 0.7 s after the start
    EXPECT_FLOAT_EQ(BarY(), -70);
    EXPECT_FALSE(chat->Showing) << "cleared once the bar is in";
    EXPECT_EQ(chat->ChatName->GetText(), "Dr. Vovaz:");
    EXPECT_EQ(Shown(), chat->ThingsToSay[0]);
    Seconds(2.6f);  // 3.3 s after the start: line 1, jump
    EXPECT_NE(Shown().find("Press A button to jump"), std::string::npos) << Shown();
    Seconds(3);
    EXPECT_NE(Shown().find("Press X button to shoot"), std::string::npos) << Shown();
    // The waits now add up to 14.35 s, which covers the 1 s start delay, the 12 s in view and the
    // slide back up.
    Seconds(7);
    EXPECT_FLOAT_EQ(BarY(), 70) << "slid up after 12 s";
}

TEST_F(WorldChatTest, FillsTheButtonsOfTheDeviceAndTheSpecialGemTotal) {
    Seconds(14);  // the intro is over
    gui->StartRoutine(chat->ChatStart(0, ChatBox::SpeakMode::TeachMelee));
    Seconds(0.2f);
    EXPECT_NE(Shown().find("hold B button"), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("{"), std::string::npos);
    Seconds(5);
    gui->StartRoutine(chat->ChatStart(0, ChatBox::SpeakMode::SpecialGems));
    Seconds(0.2f);
    EXPECT_NE(Shown().find("all 200 of them"), std::string::npos) << Shown();

    chat->ButtonsByDevice[1] = {"circle", "X", "square"};
    // Names and values pair up by position. One name is the beginning of the other, so a
    // placeholder has to match as a whole: a loose match on "input" would also hit "{ inputType
    // }".
    EXPECT_EQ(ChatBox::Fill("Hold { input } { inputType }", {"input", "inputType"}, {"circle", "button"}),
              "Hold circle button");
}

TEST_F(WorldChatTest, ASecondChatWhileTheFirstSlidesInIsDropped) {
    Seconds(14);
    gui->StartRoutine(chat->ChatStart(0, ChatBox::SpeakMode::MoreGems));
    gui->StartRoutine(chat->ChatStart(0, ChatBox::SpeakMode::MoreHealth));
    Seconds(0.5f);
    // Index 7 is the first chat's line. When it holds no "{", find gives npos and substr keeps the
    // whole line.
    EXPECT_EQ(Shown(), chat->ThingsToSay[7].substr(0, chat->ThingsToSay[7].find("{")));
}

TEST_F(WorldChatTest, ANewChatStopsThePreviousChatsLinesAndSlideUp) {
    // The bar must have arrived: a chat started any earlier would be dropped instead of taking
    // over.
    Seconds(1.8f);  // the intro is in view
    gui->StartRoutine(chat->ChatStart(0, ChatBox::SpeakMode::MoreDamage));
    Seconds(3);  // the intro's jump line would have come here
    EXPECT_EQ(Shown().find("jump"), std::string::npos) << Shown();
    EXPECT_FLOAT_EQ(BarY(), -70);
    Seconds(2);
    EXPECT_FLOAT_EQ(BarY(), 70) << "the new chat's own slide-up";
    // This brings the clock to about 13.3 s, inside a slide that would run from 13 to 13.7 s.
    // Checking later would prove nothing, since a finished slide-up also rests at 70.
    Seconds(6.4f);  // when the intro's own slide-up would be half-way
    EXPECT_FLOAT_EQ(BarY(), 70) << "the intro's slide-up never comes back";
}

TEST_F(WorldChatTest, MissingLinesAreSkippedWithALogLine) {
    Seconds(14);
    chat->ThingsToSay.resize(2);
    gui->StartRoutine(chat->ChatStart(0, ChatBox::SpeakMode::Intro));
    Seconds(10);
    EXPECT_TRUE(Logged("Chat line 2 is missing; skipped"));
    EXPECT_TRUE(Logged("Chat line 3 is missing; skipped"));
}

TEST_F(WorldChatTest, SpeechBubblesAppearOverTheirSpeakerAndGo) {
    Object& boss = engine->CreateObject("Boss");
    auto& say = boss.AddComponent<AISayThings>();
    say.thingsToSay = {{"Give me your gems!", 0}};
    Object& mouth = engine->CreateObject("Mouth", &boss);
    say.mouth = mouth;
    say.SaySomething(0, 2);
    Step(*engine);
    auto* bubble = engine->FindObjectOfType<SpeechBubble>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Text, "Give me your gems!");
    EXPECT_EQ(bubble->Target(), &mouth);
    EXPECT_FLOAT_EQ(say.timeToNextSpeak, say.timeBetweenSpeak);
    Seconds(2.2f);
    EXPECT_EQ(engine->FindObjectOfType<SpeechBubble>(), nullptr);

    // The list has one line, so index 3 is out of range: no bubble appears and the log names the
    // object that was asked.
    say.SaySomething(3, 2);
    Step(*engine);
    EXPECT_EQ(engine->FindObjectOfType<SpeechBubble>(), nullptr);
    EXPECT_TRUE(Logged("Boss has no line 3 to say"));
}

// A critter with its talk zone where player one stands.
DialogueZone& AddCritter(Engine& engine, Vec2 at, bool buttonHandled, int lines) {
    Object& critter = engine.CreateObject("Critter");
    critter.GetTransform().SetPosition({at, 0});
    Object& zoneObject = engine.CreateObject("Talk", &critter);
    auto& box = zoneObject.AddComponent<BoxCollider2D>();
    box.IsTrigger = true;
    box.Size = {4, 4};
    auto& zone = zoneObject.AddComponent<DialogueZone>();
    // False makes the zone play as soon as player one is inside; true makes it only mark the
    // player as standing in the zone.
    zone.ButtonHandled = buttonHandled;
    zone.AlwaysShowPrompt = false;
    zone.Dialogue.assign(static_cast<std::size_t>(lines), "line");
    return zone;
}

TEST_F(WorldChatTest, ASelfRunningTalkPlaysItsLinesThenTheCritterGoes) {
    CharacterBehavior& one = *PlayerOne();
    Vec2 at{one.GetTransform().Position().x, one.GetTransform().Position().y};
    DialogueZone& zone = AddCritter(*engine, at, false, 3);
    // The critter is destroyed before the test ends, taking the zone with it. The Ref turns false
    // then, while the plain zone reference must not be used any more.
    Ref<Object> critter = zone.GetObject().Parent();
    Step(*engine, 2);
    EXPECT_TRUE(zone.Playing());
    EXPECT_EQ(zone.CurrentIndex(), 1);
    // A line stays between 3.1 and 3.3 s; the two checks close in on the change from both sides.
    Seconds(3.1f);
    EXPECT_EQ(zone.CurrentIndex(), 1);
    Seconds(0.2f);
    EXPECT_EQ(zone.CurrentIndex(), 2);
    Seconds(3.2f);
    EXPECT_EQ(zone.CurrentIndex(), 3);
    Seconds(3.3f);  // the end: the critter celebrates, evaporates after 2 s and goes
    EXPECT_TRUE(critter);
    Seconds(2.6f);
    EXPECT_TRUE(one.BehaviorState.CritterUp);
    Seconds(1);
    EXPECT_FALSE(critter);
    EXPECT_FALSE(one.BehaviorState.CritterUp);
}

TEST_F(WorldChatTest, AButtonZoneMarksPlayerOneOnly) {
    CharacterBehavior& one = *PlayerOne();
    Vec3 p = one.GetTransform().Position();
    // The box reaches 2 units to each side of its centre, so at 20 units away player one starts
    // well outside.
    DialogueZone& zone = AddCritter(*engine, {p.x + 20, p.y}, true, 2);
    Step(*engine, 2);
    Object& two = engine->CreateObject("Other");
    two.SetTag("PlayerTwo");
    two.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    two.AddComponent<BoxCollider2D>();
    two.GetTransform().SetPosition({p.x + 20, p.y, 0});
    Step(*engine, 2);
    EXPECT_FALSE(zone.Playing());

    one.GetTransform().SetPosition({p.x + 20, p.y, 0});
    Step(*engine, 2);
    EXPECT_TRUE(one.BehaviorState.InDialogueZone);
    EXPECT_EQ(one.BehaviorState.CurrentDialogueZone.Get(), &zone);
    EXPECT_FALSE(zone.Playing()) << "the button mode only prompts";
    one.GetTransform().SetPosition(p);
    Step(*engine, 2);
    EXPECT_FALSE(one.BehaviorState.InDialogueZone);
}

TEST(ChatLinesTest, ReadsHintsTalksAndButtonNames) {
    std::string errors;
    ChatLines lines = ChatLines::Parse(
        "# a comment\nhint 1 = Jump with { input }\nhint 0 = Hello\ntalk critter = Thanks\ntalk critter = Bye\n"
        "buttons second = melee O, jump Cross, shoot Square\nbogus line\nhint x = no\nbuttons other = kick K\n",
        &errors);
    ASSERT_EQ(lines.hints.size(), 2u);
    EXPECT_EQ(lines.hints[0], "Hello");
    EXPECT_EQ(lines.hints[1], "Jump with { input }");
    EXPECT_EQ(lines.talks["critter"].size(), 2u);
    EXPECT_EQ(lines.buttons[1].jump, "Cross");
    EXPECT_EQ(lines.buttons[2].jump, "A") << "the defaults stay";
    EXPECT_NE(errors.find("line 7"), std::string::npos);
    EXPECT_NE(errors.find("line 8"), std::string::npos);
    EXPECT_NE(errors.find("line 9"), std::string::npos);
}

}  // namespace
