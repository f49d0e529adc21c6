// The HUD of a real "World1": the gauge and meter follow the score, the health bars their
// players, the pause screen names the zone, and the cinema bars and fader move.
#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/hud/count_down.h"
#include "game/hud/gui_manager.h"
#include "game/hud/mode_menu.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/rect_transform.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Each test changes the score, a health value or a routine on a fresh World1 and reads the HUD
// objects after it. gui points into the scene that engine owns, so it is valid only while that
// scene is loaded.
class WorldHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine = MakeEngine();
        engine->LoadScene("World1");
        Step(*engine, 5);
        gui = GUIManager::Instance(*engine);
        ASSERT_NE(gui, nullptr);
        // The arrival door spawns player one shortly after the scene starts; the five frames above
        // cover that, and the tests use PlayerOne() without checking it again.
        ASSERT_NE(PlayerOne(), nullptr);
    }
    GameManager& gm() { return GameManager::Instance(*engine); }
    CharacterBehavior* PlayerOne() { return gm().Player.Get(); }
    SpritePtr Digit(int d) { return SpriteSheets::Of(*engine).Sprite("digits", d); }
    // A hidden segment has alpha 0. With a null sprite every visible segment counts, full or
    // empty; with a sprite only those showing it. One health out of five gives 5 and 1.
    int LitSegments(const HealthBar& bar, SpritePtr sprite) {
        int n = 0;
        for (const Ref<Image>& s : bar.segments)
            if (s->color.a > 0 && (!sprite || s->Sprite == sprite)) ++n;
        return n;
    }
    float BarY(const Ref<Object>& bar) { return bar->GetComponent<RectTransform>()->AnchoredPosition.y; }

    std::unique_ptr<Engine> engine;
    GUIManager* gui = nullptr;
};

TEST_F(WorldHudTest, GaugeAndMeterShowTheScore) {
    gm().SetPoints(150);
    gui->DisplayPoints();
    // The gauge does not print the score as it is: 150 points read as 2 and 5.
    EXPECT_EQ(gui->Digit0->Sprite, Digit(2));
    EXPECT_EQ(gui->Digit1->Sprite, Digit(5));
    EXPECT_EQ(gui->Digit1->color, Color::Yellow());

    GoalMeter& meter = *gui->Amulet;
    // Count, then the hundreds, tens and ones digit, then the colour. Going from 200 down to 7
    // also shows that the old 2 is replaced by a 0 and green goes back to red.
    const std::tuple<int, int, int, int, Color> cases[] = {
        {200, 2, 0, 0, Color::Green()}, {7, 0, 0, 7, Color::Red()}, {0, 0, 0, 0, Color::Red()}};
    for (auto [count, h, t, o, color] : cases) {
        gm().SetSpecialPoints(count);
        gui->RefreshSpecialPoints(false);
        EXPECT_EQ(meter.Digit0->Sprite, Digit(h)) << count;
        EXPECT_EQ(meter.Digit1->Sprite, Digit(t)) << count;
        EXPECT_EQ(meter.Digit2->Sprite, Digit(o)) << count;
        EXPECT_EQ(meter.Digit2->color, color) << count;
    }
}

TEST_F(WorldHudTest, HealthBarDrawsSegmentsFrameAndWarnings) {
    HealthBar& bar = *gui->HealthBar;
    SpritePtr full = SpriteSheets::Of(*engine).Sprite("small_details", HealthBar::FullSegment);
    CharacterBehavior& one = *PlayerOne();
    one.BehaviorParameters().MaxHealth = 5;
    one.Health = 1;
    Step(*engine);
    EXPECT_EQ(LitSegments(bar, nullptr), 5);
    EXPECT_EQ(LitSegments(bar, full), 1);
    EXPECT_EQ(bar.Frame->Sprite, SpriteSheets::Of(*engine).Sprite("HUD", 0));

    // At 1 health the frame warns red every 3 s.
    int reds = 0;
    bool wasRed = false;
    for (int i = 0; i < 60 * 7; ++i) {
        Step(*engine);
        bool red = bar.Frame->color == Color::Red();
        if (red && !wasRed) ++reds;
        wasRed = red;
    }
    // Warnings come every 3 s and the loop lasts 7 s, so two or three fit, depending on where the
    // first falls.
    EXPECT_GE(reds, 2 * 2);  // two warnings of two red steps each
    EXPECT_LE(reds, 3 * 2);

    // More health than the bar can draw fills its nine segments and its largest frame.
    one.BehaviorParameters().MaxHealth = 12;
    one.Health = 12;
    Step(*engine);
    EXPECT_EQ(LitSegments(bar, full), HealthBar::SegmentCount);
    EXPECT_EQ(bar.Frame->Sprite, SpriteSheets::Of(*engine).Sprite("HUD", HealthBar::FrameCount - 1));
    EXPECT_EQ(bar.Frame->color, Color::Green()) << "a new capacity flickers green";

    // Shrinking must also hide segments: nine were drawn, and six have to vanish for three to be
    // left.
    one.BehaviorParameters().MaxHealth = 3;
    one.Health = 2;
    Step(*engine);
    EXPECT_EQ(LitSegments(bar, nullptr), 3);
    EXPECT_EQ(bar.Frame->Sprite, SpriteSheets::Of(*engine).Sprite("HUD", 0));
}

TEST_F(WorldHudTest, PauseShowsTheZoneAndTheMenu) {
    EXPECT_FALSE(gui->PauseScreen->ActiveSelf());
    // Pause toggles: the first call shows the screen at once, with no frame between, and the
    // second hides it.
    gm().Pause();
    EXPECT_TRUE(gui->PauseScreen->ActiveSelf());
    EXPECT_EQ(gui->PauseLevelNumber->GetText(), "ZONE 1-1");
    auto* menu = gui->PauseScreen->GetComponentInChildren<ModeMenu>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Button.size(), 3u);
    gm().Pause();
    EXPECT_FALSE(gui->PauseScreen->ActiveSelf());
}

TEST_F(WorldHudTest, CinemaBarsSlideInAndOut) {
    CharacterBehavior& one = *PlayerOne();
    gui->StartRoutine(gui->SlideBarsIn());
    // StartRoutine runs the routine up to its first wait, so the damage is off before any frame is
    // stepped.
    EXPECT_FALSE(one.TakesDamage);
    Step(*engine, 60);
    EXPECT_TRUE(gui->BarsShowing);
    EXPECT_FLOAT_EQ(BarY(gui->CinemaBarTop), 44);
    EXPECT_FLOAT_EQ(BarY(gui->CinemaBarBottom), -44);
    gui->StartRoutine(gui->SlideBarsOut(0));
    Step(*engine, 60);
    EXPECT_FALSE(gui->BarsShowing);
    EXPECT_FLOAT_EQ(BarY(gui->CinemaBarTop), 196);
    EXPECT_TRUE(one.TakesDamage);
}

TEST_F(WorldHudTest, SlidingOutWhileSlidingInLeavesPlayerOneHurtable) {
    CharacterBehavior& one = *PlayerOne();
    gui->StartRoutine(gui->SlideBarsIn());
    // Ten frames leave the bars part-way in. SlideBarsIn has already turned damage off, so the
    // slide out has to turn it on again even though the slide in never finished.
    Step(*engine, 10);
    gui->StartRoutine(gui->SlideBarsOut(0));
    Step(*engine, 60);
    EXPECT_FALSE(gui->BarsShowing);
    EXPECT_TRUE(one.TakesDamage);
    // The bar rests at 200 here and at 196 after a full slide in, so the two tests expect
    // different numbers.
    EXPECT_FLOAT_EQ(BarY(gui->CinemaBarTop), 200);
}

TEST_F(WorldHudTest, SlidingOutBarsThatNeverCameInLeavesDamageAlone) {
    CharacterBehavior& one = *PlayerOne();
    // Here player one is unhurtable for some other reason. With no slide in before it, the slide
    // out must not undo that.
    one.TakesDamage = false;
    gui->StartRoutine(gui->SlideBarsOut(0));
    Step(*engine, 5);
    EXPECT_FALSE(one.TakesDamage);
}

TEST_F(WorldHudTest, FaderFadesToBlackAndBack) {
    gui->FaderOn(true, 0.5f);
    // A 0.5 s fade takes 30 frames; ten more and the loose bound of 0.9 keep the test off the
    // exact last step.
    Step(*engine, 40);
    EXPECT_GT(gui->Fader->color.a, 0.9f);
    gui->FaderOn(false, 0.5f);
    Step(*engine, 40);
    EXPECT_LT(gui->Fader->color.a, 0.1f);
}

TEST_F(WorldHudTest, PlayerTwoBarAndNoticeStayHiddenUntilAsked) {
    EXPECT_FALSE(gui->HealthBarTwo->GetObject().ActiveSelf());
    EXPECT_FALSE(gui->HealthBarTwoNotice->Enabled());
    gui->PlayerTwoFlickerRoutine = gui->StartRoutine(gui->FlickerPlayerTwoNotice());
    EXPECT_TRUE(gui->HealthBarTwoNotice->Enabled());
    Step(*engine, 60 * 4 + 20);
    EXPECT_FALSE(gui->HealthBarTwoNotice->Enabled());
    EXPECT_FALSE(gui->IsRoutineRunning(gui->PlayerTwoFlickerRoutine));
}

TEST_F(WorldHudTest, MusicFadesInWithPlayerOneAndDoorsPlayTheirSounds) {
    SoundManager& sound = SoundManager::Instance(*engine);
    ASSERT_NE(sound.BackgroundLayer(), nullptr);
    Step(*engine, 30);
    EXPECT_TRUE(sound.BackgroundLayer()->IsPlaying());
    EXPECT_NEAR(sound.BackgroundLayer()->Volume(), sound.MusicVolume, 0.03f);
    EXPECT_NEAR(sound.AmbientLayer()->Volume(), sound.AmbientVolume, 0.03f);
    EXPECT_LT(sound.DynamicFightVolume(), 0.01f);
    EXPECT_FALSE(sound.bossMusic->IsPlaying());
    EXPECT_TRUE(gui->Amulet->IncrementSound);
}

}  // namespace

namespace {

TEST_F(WorldHudTest, CountDownWaitsUntilStartedThenCountsWithItsSounds) {
    Object* object = engine->Find("CountDown");
    ASSERT_NE(object, nullptr);
    auto& count = *object->GetComponent<CountDown>();
    auto& text = *count.CountText;
    Step(*engine, 120);
    EXPECT_EQ(text.GetText(), "");
    count.StartManually();
    std::vector<std::string> shown;
    for (int s = 0; s < 5; ++s) {
        // The text is read before the frames are stepped, so the first entry is what StartManually
        // shows at once and the fifth, empty, is read 240 frames later. Only the first four steps
        // have a sound to check.
        shown.push_back(text.GetText());
        if (s < 4) {
            EXPECT_TRUE(count.Source->IsPlaying()) << text.GetText();
        }
        Step(*engine, 60);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!", ""}));
}

}  // namespace
