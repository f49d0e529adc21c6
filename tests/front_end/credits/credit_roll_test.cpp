/*
 * Drives the credit roll and the scene that carries it in fixed steps of a sixtieth of a second,
 * then reads positions, times and log lines. The roll tests build a small panel of their own, set
 * the markup and look at the visible items. The scene tests load the end credits, send events or
 * keys to the controller or let its songs run, and check pictures, fades and the scene that
 * follows. Expected values come from frame counts, so a change of speed or fade length moves them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "front_end/credits/credit_roll.h"
#include "front_end/credits/credits_controller.h"
#include "platform/input/input_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scene_fade.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A roll panel 800 x 540 with four text styles and two pictures (30 and 64 high).
struct RollFixture {
    std::unique_ptr<Engine> engine = MakeEngine();
    CreditRoll* roll = nullptr;
    std::vector<std::string> events;

    // Built as a scene, so the roll wakes with its templates set, as in the game.
    RollFixture() {
        // The scene function and the listener keep this fixture's address, so a fixture must stay
        // where it was built.
        engine->RegisterScene("RollFixture", [this](Engine&) {
            Object& canvas = engine->CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            Object& panel = engine->CreateObject("Roll", &canvas);
            auto& rect = panel.AddComponent<RectTransform>();
            rect.SizeDelta = {800, 540};
            roll = &panel.AddComponent<CreditRoll>();
            AddStyle("Default", TextAnchor::MiddleCenter, 20);
            AddStyle("Heading", TextAnchor::MiddleCenter, 30);
            AddStyle("Left", TextAnchor::UpperLeft, 20);
            AddStyle("Right", TextAnchor::LowerRight, 20);
            AddPicture("pic", 30);
            AddPicture("big", 64);
            roll->eventCallback.AddListener([this](const std::string& name) { events.push_back(name); });
        });
        engine->LoadScene("RollFixture");
    }
    void AddStyle(const char* name, TextAnchor alignment, float size) {
        Object& o = engine->CreateObject(name, &roll->GetObject());
        o.AddComponent<RectTransform>().SizeDelta = {300, 30};
        auto& text = o.AddComponent<Text>();
        text.Alignment = alignment;
        text.FontSize = size;
        text.SetText("Sample");
        roll->textTemplates.push_back({name, text});
    }
    // The height sets timing and travel: a 30 high picture holds the next line back by 30 units, a
    // 64 high one crosses 540 + 64.
    void AddPicture(const char* name, float height) {
        Object& o = engine->CreateObject(name, &roll->GetObject());
        o.AddComponent<RectTransform>().SizeDelta = {40, height};
        roll->imageTemplates.push_back({name, o.AddComponent<Image>()});
    }
    void Play(std::string markup) {
        roll->credits = std::move(markup);
        roll->Play();
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& item : roll->visibleComponents) xs.push_back(item.Rect()->AnchoredPosition.x);
        return xs;
    }
};

// One line of markup and the x expected for each placed item, measured from the middle of the
// panel. With n columns, a centred item with index i sits at -400 + (i + 0.5) * 800 / n.
struct PlaceCase {
    const char* name;
    const char* line;
    std::vector<float> xs;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class CreditPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CreditPlacement, ItemsSitAtTheirColumns) {
    RollFixture f;
    f.Play(GetParam().line);
    Step(*f.engine);
    std::vector<float> xs = f.Xs();
    // Asserted before the loop, which would read past the expected list if the roll placed more
    // items.
    ASSERT_EQ(xs.size(), GetParam().xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], GetParam().xs[i], 1e-3) << i;
}

const float Third = 800.0f / 3;
// The index counts placed items of one kind, not columns. In a||c the empty column still narrows
// the others, but c is the second text and sits at 0. In the last case picture and text are each
// first of their kind, so both sit at -200. Aligned texts keep 20 units from their column's edge:
// -400 + 20 = -380. A second picture in one column lands a full width on, at 800.
const PlaceCase Placements[] = {
    {"ThreeTextsInThreeColumns", "a|b|c", {-Third, 0, Third}},
    {"EmptyColumnCountsButPlacesNothing", "a||c", {-Third, 0}},
    {"LeftAlignedInTwoColumns", "\\text{\"Left\"}a|b", {-380, 20}},
    {"RightAlignedInTwoColumns", "\\text{\"Right\"}a|b", {-20, 380}},
    {"TwoImagesInOneColumn", "\\img{\"pic\"}\\img{\"pic\"}", {0, 800}},
    {"TextsFirstThenImages", "\\img{\"pic\"}|x", {-200, -200}},
};

INSTANTIATE_TEST_SUITE_P(Lines, CreditPlacement, ::testing::ValuesIn(Placements),
                         [](const auto& info) { return info.param.name; });

// The picture starts just below the panel, its centre at -(64 + 540) / 2 = -302. One frame puts it
// at -301, 60 more at -241. After 602 frames it is at 300 and still listed; by frame 605 it has
// passed 302 and is removed.
TEST(CreditRollTest, ALineComesInUnderThePanelAndRisesAtTheScrollSpeed) {
    RollFixture f;
    f.Play("\\img{\"big\"}");
    Step(*f.engine);
    ASSERT_EQ(f.roll->visibleComponents.size(), 1u);
    RectTransform* rect = f.roll->visibleComponents[0].Rect();
    EXPECT_NEAR(rect->AnchoredPosition.y, -(64 + 540) / 2.0f + 60 * Frame, 1e-3) << "it moves in its first frame too";
    Step(*f.engine, 60);
    EXPECT_NEAR(rect->AnchoredPosition.y, -(64 + 540) / 2.0f + 61 * 60 * Frame, 1e-2);
    // It leaves at the top once its y reaches (64 + 540) / 2: 604 units, 10.07 s.
    Step(*f.engine, 541);
    EXPECT_EQ(f.roll->visibleComponents.size(), 1u);
    Step(*f.engine, 3);
    EXPECT_TRUE(f.roll->visibleComponents.empty());
    EXPECT_TRUE(f.roll->IsPlaying()) << "the roll never ends by itself";
}

// The first line is taken at 1/60 s and its height takes half a second to clear, so the next is
// due at 31/60 s: still waiting after 30 frames, taken in frame 31.
TEST(CreditRollTest, TheNextLineFollowsAfterTheLineHeightAtTheScrollSpeed) {
    RollFixture f;
    f.Play("\\img{\"pic\"}\nnext");
    Step(*f.engine);
    EXPECT_EQ(f.roll->currentLineIndex, 1);
    EXPECT_NEAR(f.roll->nextShowTime, Frame + 30.0f / 60, 1e-5) << "30 units at 60 per second";
    Step(*f.engine, 29);
    EXPECT_EQ(f.roll->currentLineIndex, 1);
    Step(*f.engine, 1);
    EXPECT_EQ(f.roll->currentLineIndex, 2);
}

// An empty line is as high as the current style's preferred height plus 1. The second Play counts
// from the first frame again, so it restarts the clock. The last check proves that the two heights
// differ; if they were equal, the choice of style would go untested.
TEST(CreditRollTest, EmptyMarkupAndTagOnlyLinesTakeTheHeightOfAnEmptyLine) {
    RollFixture f;
    f.Play("");
    Step(*f.engine);
    Text* heading = f.roll->getTextTemplate("Heading");
    Text* plain = f.roll->getTextTemplate("Default");
    EXPECT_EQ(f.roll->currentLineIndex, 1);
    EXPECT_TRUE(f.roll->visibleComponents.empty());
    EXPECT_NEAR(f.roll->nextShowTime, Frame + (plain->PreferredHeight() + 1) / 60, 1e-5);
    // A style change alone: an empty line in the style current after it.
    f.Play("\\text{\"Heading\"}\\event{\"image2\"}");
    Step(*f.engine);
    EXPECT_TRUE(f.roll->visibleComponents.empty());
    EXPECT_NEAR(f.roll->nextShowTime, Frame + (heading->PreferredHeight() + 1) / 60, 1e-5);
    EXPECT_EQ(f.events, std::vector<std::string>{"image2"});
    EXPECT_GT(heading->PreferredHeight(), plain->PreferredHeight());
}

TEST(CreditRollTest, AStyleHoldsForEveryLaterLineUntilTheNext) {
    RollFixture f;
    f.Play("\\text{\"Heading\"}Title\nsecond\nthird\n\\text{\"Default\"}fourth");
    // The bound keeps a stuck roll from looping for ever. It is also short enough that the first
    // line, which needs over 540 frames to cross, is still listed.
    for (int i = 0; i < 200 && f.roll->currentLineIndex < 4; ++i) Step(*f.engine);
    ASSERT_EQ(f.roll->visibleComponents.size(), 4u);
    std::vector<float> sizes;
    for (const auto& item : f.roll->visibleComponents) sizes.push_back(item.text->FontSize);
    EXPECT_EQ(sizes, (std::vector<float>{30, 30, 30, 20}));
    EXPECT_FALSE(f.roll->getTextTemplate("Heading")->GetObject().ActiveSelf()) << "templates stay hidden";
}

// The time of the next line is a height divided by the scroll speed, so a line taken at speed 0
// would push that time to infinity and no line would follow. The roll waits with its first line
// until the speed is back.
TEST(CreditRollTest, AStoppedRollTakesNoLineAndMalformedLinesAreLoggedAndSkipped) {
    RollFixture f;
    f.Play("\\img{\"nothing\"}\\bold{\"x\"}\\text{\"Nope\"}kept\nnext");
    f.roll->scrollSpeed = 0;
    Step(*f.engine, 10);
    EXPECT_EQ(f.roll->currentLineIndex, 0) << "no line while the roll stands";
    EXPECT_TRUE(std::isfinite(f.roll->nextShowTime));
    f.roll->scrollSpeed = 60;
    Step(*f.engine);
    ASSERT_EQ(f.roll->visibleComponents.size(), 1u);
    EXPECT_EQ(f.roll->visibleComponents[0].text->GetText(), "kept");
    EXPECT_EQ(f.roll->visibleComponents[0].text->FontSize, 20) << "an unknown style keeps the current one";
    const Log& log = f.engine->GetLog();
    EXPECT_EQ(log.Count("Credits line 1: unknown tag \"bold\", left out"), 1);
    EXPECT_EQ(log.Count("no picture \"nothing\""), 1);
    EXPECT_EQ(log.Count("no text style \"Nope\""), 1);
}

TEST(CreditRollTest, StopClearsTheRollAndPauseHoldsIt) {
    RollFixture f;
    f.Play("a\nb\nc");
    Step(*f.engine, 3);
    f.roll->Pause();
    // Compared exactly further down, since a paused roll must not advance at all.
    const float played = f.roll->PlayTime();
    const float y = f.roll->visibleComponents[0].Rect()->AnchoredPosition.y;
    Step(*f.engine, 10);
    EXPECT_EQ(f.roll->PlayTime(), played);
    EXPECT_EQ(f.roll->visibleComponents[0].Rect()->AnchoredPosition.y, y);
    f.roll->Resume();
    Step(*f.engine);
    EXPECT_GT(f.roll->PlayTime(), played);
    f.roll->Stop();
    EXPECT_FALSE(f.roll->IsPlaying());
    EXPECT_TRUE(f.roll->visibleComponents.empty());
    f.roll->Pause();
    EXPECT_FALSE(f.roll->IsPaused()) << "only a playing roll pauses";
}

// --- the credits scene ------------------------------------------------------------------

struct CreditsScene {
    std::unique_ptr<Engine> engine = MakeEngine();
    CreditsController* controller = nullptr;
    // Declared after the engine it refers to: built second, destroyed first, and in place before
    // the constructor body loads the scene.
    testing_support::TraceRecorder trace{*engine};

    CreditsScene() {
        if (!engine->HasScene("MainMenu")) engine->RegisterScene("MainMenu", [](Engine&) {});
        engine->LoadScene("EndCredits");
        controller = engine->FindObjectOfType<CreditsController>();
        Step(*engine);
    }
    int Fades() const {
        int n = 0;
        for (const auto& line : trace.Lines()) n += line.find("event fade to MainMenu") != std::string::npos;
        return n;
    }
    Image& Background() const { return *controller->bgImage.Get(); }
};

TEST(CreditsTest, TheSceneRollsItsMarkupInColumnsWithPictures) {
    CreditsScene scene;
    CreditRoll& roll = *scene.controller->endCredits.Get();
    EXPECT_TRUE(roll.IsPlaying());
    EXPECT_GT(roll.creditLines.size(), 20u);
    bool twoColumns = false, picture = false;
    // Looks at each of the 900 frames because items leave again. An x of 20 is where a left
    // aligned text stands in the second of two columns; the text is tested first since an item may
    // hold a picture instead.
    for (int i = 0; i < 900; ++i) {
        Step(*scene.engine);
        for (const auto& item : roll.visibleComponents) {
            picture |= static_cast<bool>(item.image);
            if (item.text && std::abs(item.Rect()->AnchoredPosition.x - 20) < 1e-3) twoColumns = true;
        }
    }
    EXPECT_TRUE(twoColumns);
    EXPECT_TRUE(picture);
    EXPECT_EQ(scene.engine->GetLog().Count("left out"), 0) << "the game's own credits read cleanly";
}

// A change takes 60 frames out and 60 in, with the sprite swapped between. The first picture has
// nothing to fade out, so 30 frames give 0.5. In the second change, 75 frames are 60 out and 15
// in, which gives 0.25.
TEST(CreditsTest, PictureChangesFadeTheOldPictureOutAndTheNewOneIn) {
    CreditsScene scene;
    CreditsController& c = *scene.controller;
    c.onCreditEvent("image1");
    Step(*scene.engine, 30);
    EXPECT_EQ(scene.Background().Sprite, c.images[0]);
    EXPECT_NEAR(scene.Background().color.a, 0.5f, 0.02f) << "the first picture only fades in";
    Step(*scene.engine, 31);
    EXPECT_FALSE(c.isChangeBg());
    EXPECT_EQ(scene.Background().color.a, 1.0f);
    c.onCreditEvent("image3");
    Step(*scene.engine, 30);
    EXPECT_EQ(scene.Background().Sprite, c.images[0]);
    EXPECT_NEAR(scene.Background().color.a, 0.5f, 0.02f) << "the old picture fades out";
    Step(*scene.engine, 45);
    EXPECT_EQ(scene.Background().Sprite, c.images[2]);
    EXPECT_NEAR(scene.Background().color.a, 0.25f, 0.02f);
    Step(*scene.engine, 50);
    EXPECT_EQ(scene.Background().color.a, 1.0f);
    c.onCreditEvent("image9");
    c.onCreditEvent("other");
    EXPECT_FALSE(c.isChangeBg());
}

// The roll slows to 0 within 1 s, stands for 2 s and goes black over 3 s. Frame 179 is just before
// the fade begins at 180, frame 271 is 91 of its 180 frames in, and frame 366 is past its end at
// 360.
TEST(CreditsTest, FinishSlowsTheRollStandsItAndBlacksTheScreen) {
    CreditsScene scene;
    CreditsController& c = *scene.controller;
    CreditRoll& roll = *c.endCredits.Get();
    c.onCreditEvent("finish");
    Step(*scene.engine, 30);
    EXPECT_NEAR(roll.scrollSpeed, 15, 0.6f);
    Step(*scene.engine, 31);
    EXPECT_EQ(roll.scrollSpeed, 0);
    Step(*scene.engine, 118);
    EXPECT_EQ(c.fadeImage->color.a, 0) << "it stands for 2 s";
    Step(*scene.engine, 92);
    EXPECT_NEAR(c.fadeImage->color.a, 0.5f, 0.02f);
    EXPECT_TRUE(roll.IsPlaying());
    Step(*scene.engine, 95);
    EXPECT_EQ(c.fadeImage->color.a, 1.0f);
    EXPECT_FALSE(roll.IsPlaying());
    EXPECT_TRUE(roll.visibleComponents.empty());
    EXPECT_EQ(scene.engine->SceneName(), "EndCredits") << "the fade-out loads nothing";
    EXPECT_FALSE(SceneFade::IsFading(*scene.engine));
}

TEST(CreditsTest, SongTwoFollowsSongOneAndItsEndLeadsToTheMainMenu) {
    CreditsScene scene;
    std::vector<AudioSource*> songs = scene.controller->GetObject().GetComponents<AudioSource>();
    ASSERT_EQ(songs.size(), 2u);
    const float one = songs[0]->ClipLength(), two = songs[1]->ClipLength();
    ASSERT_GT(one, 5);
    ASSERT_GT(two, 5);
    EXPECT_TRUE(songs[0]->IsPlaying());
    EXPECT_FALSE(songs[1]->IsPlaying());
    // For a 10 s first song this is (10 + 1) * 60 = 660 frames: silent after 657, playing after
    // 660. The 3 frames of margin also cover the step made in the fixture.
    const int songTwoAt = static_cast<int>(std::ceil((one + 1) * 60));
    Step(*scene.engine, songTwoAt - 3);
    EXPECT_FALSE(songs[1]->IsPlaying());
    Step(*scene.engine, 3);
    EXPECT_TRUE(songs[1]->IsPlaying());
    Step(*scene.engine, static_cast<int>(std::ceil((two + 2) * 60)) - 3);
    EXPECT_EQ(scene.Fades(), 0);
    Step(*scene.engine, 3);
    EXPECT_EQ(scene.Fades(), 1);
    Step(*scene.engine, 70);
    EXPECT_EQ(scene.engine->SceneName(), "MainMenu");
}

TEST(CreditsTest, HoldingStopLeavesOnceAndLaterAsksAreIgnored) {
    CreditsScene scene;
    InputManager& input = scene.engine->Service<InputManager>();
    input.SimulateKey("Escape", true);
    Step(*scene.engine, 10);
    input.SimulateKey("Escape", false);
    scene.controller->EndNow();
    // Together with the 10 frames above, about 40 of the fade's 48 frames have gone, so the
    // credits scene still stands and its controller can be read.
    Step(*scene.engine, 30);
    EXPECT_EQ(scene.Fades(), 1);
    EXPECT_EQ(scene.engine->GetLog().Count("waits for the fade"), 0);
    EXPECT_FALSE(scene.controller->canStop);
    Step(*scene.engine, 30);
    EXPECT_EQ(scene.engine->SceneName(), "MainMenu") << "black at speed 1.25: 0.8 s";
}

}  // namespace
