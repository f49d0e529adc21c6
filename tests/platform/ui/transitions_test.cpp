/*
 * Tests UI effects that run over time: fades between scenes, clip animations and speech bubbles.
 * The tests count frames of a sixtieth of a second, so a state can be checked at an exact point,
 * such as 15 steps for a quarter of a second. Scene fades must go on while the time scale is 0,
 * whereas bubbles must stop counting. Requests made while something is already running are part of
 * the contract: a fade waits, a clip or a bubble replaces the old one.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/scene_fade.h"
#include "platform/ui/speech_bubble.h"
#include "platform/ui/ui_animation.h"
#include "platform/ui/canvas_group.h"
#include "ui_fixture.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// Scene B's builder keeps a reference to the caller's counter, so the counter must outlive the
// engine; the tests declare it first for that reason.
std::unique_ptr<Engine> EngineWithScenes(int& loadsOfB) {
    auto engine = MakeEngine({.registerContent = false});
    engine->RegisterScene("A", [](Engine& e) { e.CreateObject("In A"); });
    engine->RegisterScene("B", [&loadsOfB](Engine& e) {
        ++loadsOfB;
        e.CreateObject("In B");
    });
    engine->LoadScene("A");
    return engine;
}

// A request made while a fade runs (a door entered while the level fades in) is neither
// lost nor run at once: it starts when the running fade has ended. One waits at most.
TEST(SceneFadeTransition, ARequestDuringAFadeWaitsForItsEnd) {
    int loads = 0;
    auto engine = EngineWithScenes(loads);
    TraceRecorder trace(*engine);
    // A speed of 2 covers the screen in half a second, or 30 frames, and uncovers it in the same
    // time.
    EXPECT_TRUE(SceneFade::FadeToScene(*engine, "B", Color::Black(), 2));
    Step(*engine, 10);
    EXPECT_TRUE(SceneFade::FadeToScene(*engine, "B", Color::White(), 4)) << "waits for the running one";
    EXPECT_FALSE(SceneFade::FadeToScene(*engine, "A", Color::White(), 4)) << "one waits at most";
    auto* fade = engine->FindObjectOfType<SceneFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->NextScene(), "B");
    // 50 frames have now passed: the first fade loaded B around frame 30 and is still uncovering,
    // so the waiting request must not have loaded yet.
    Step(*engine, 40);
    EXPECT_EQ(loads, 1) << "the first fade loads once, in its own time";
    EXPECT_TRUE(SceneFade::IsFading(*engine));
    Step(*engine, 200);
    EXPECT_EQ(loads, 2) << "then the waiting one loads";
    EXPECT_FALSE(SceneFade::IsFading(*engine));
    EXPECT_EQ(engine->Find("Scene Fade"), nullptr) << "gone once uncovered";
    EXPECT_NE(engine->Find("In B"), nullptr);
    // Counts fades in the trace as well as loads; the recorder was attached before the first
    // request.
    int fades = 0;
    for (auto& line : trace.Lines())
        if (line.find("event fade to B") != std::string::npos) ++fades;
    EXPECT_EQ(fades, 2);
}

TEST(SceneFadeTransition, CoversAtItsSpeedOnUnscaledTimeThenLoadsAndUncovers) {
    int loads = 0;
    auto engine = EngineWithScenes(loads);
    engine->GetTime().SetTimeScale(0);  // a paused game still fades
    ASSERT_TRUE(SceneFade::FadeToScene(*engine, "B", Color::Black(), 2));  // half a second each way
    auto* fade = engine->FindObjectOfType<SceneFade>();
    ASSERT_NE(fade, nullptr);
    // 15 frames are a quarter of a second, and at speed 2 that is an alpha of 0.5.
    Step(*engine, 15);
    EXPECT_NEAR(fade->Alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(loads, 0);
    Step(*engine, 15);
    EXPECT_EQ(loads, 1) << "loaded at the end of the frame that covered the screen";
    // Looked up again, since the pointer from before the load need not still be the right one.
    fade = engine->FindObjectOfType<SceneFade>();
    ASSERT_NE(fade, nullptr) << "survives the load";
    EXPECT_FLOAT_EQ(fade->Alpha(), 1);
    // Uncovering to 0.5 takes 15 frames; the sixteenth is one frame after the load in which the
    // screen stays covered.
    Step(*engine, 16);
    EXPECT_NEAR(fade->Alpha(), 0.5f, 1e-4f);
    Step(*engine, 20);
    EXPECT_FALSE(SceneFade::IsFading(*engine));
    // An unknown scene is refused at once, with a log line, instead of fading to nothing.
    EXPECT_FALSE(SceneFade::FadeToScene(*engine, "Nowhere", Color::Black(), 1));
    EXPECT_TRUE(engine->GetLog().Contains("Scene 'Nowhere' couldn't be loaded"));
}

TEST(UiClipAnimation, FadeInRunsOnGameTimeAndReportsItsEndOnce) {
    ui_test::UiFixture ui;
    Object& panel = ui.Make("Panel", {100, 100, 100, 100});
    panel.AddComponent<Image>();
    auto& anim = panel.AddComponent<UiAnimation>();
    // Alpha goes from 0 to 1 and the scale from 0.5 to 1 within half a second; halfway, after 15
    // frames, they are 0.5 and 0.75.
    anim.AddClip(UiClip::Fade("Fade In", 0, 1, 0.5f, 0.5f, 1));
    anim.AddClip(UiClip::Fade("Fade out", 1, 0, 0.25f));
    std::vector<std::string> ended;
    anim.onClipEnd.AddListener([&](const std::string& name) { ended.push_back(name); });

    ASSERT_TRUE(anim.Play("Fade In"));
    // The panel was made without a group, so Play has to add it, and it sets the first value
    // before any frame has run.
    auto* group = panel.GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha, 0);
    Step(*ui.engine, 15);
    EXPECT_NEAR(group->Alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->Scale().x, 0.75f, 1e-4f);
    // The group's alpha reaches the image through its draw colour.
    EXPECT_NEAR(panel.GetComponent<Image>()->DrawColor().a, 0.5f, 1e-4f);
    Step(*ui.engine, 20);
    EXPECT_FLOAT_EQ(group->Alpha, 1);
    EXPECT_EQ(ended, std::vector<std::string>{"Fade In"});

    ASSERT_TRUE(anim.Play("Fade out"));
    // 5 of the clip's 15 frames, so it is still running when the next Play replaces it.
    Step(*ui.engine, 5);
    ASSERT_TRUE(anim.Play("Fade In"));  // replaced: no end for the fade out
    Step(*ui.engine, 40);
    EXPECT_EQ(ended, (std::vector<std::string>{"Fade In", "Fade In"}));
    EXPECT_FALSE(anim.Play("Spin"));
}

TEST(SpeechBubbles, FollowTheirObjectForTheirDurationOnScaledTime) {
    auto engine = MakeEngine({.registerContent = false});
    Object& boss = engine->CreateObject("Boss");
    boss.GetTransform().SetPosition({10, 5, 0});
    auto bubble = SpeechBubble::Show(*engine, boss, "Give me your gems!", 0, 0.5f);
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(engine->GetLog().Contains("speech 'Give me your gems!' over Boss"));
    boss.GetTransform().SetPosition({12, 5, 0});
    Step(*engine);
    // The bubble sits 2 units above its object and uses the position set after Show, so it follows
    // the object.
    EXPECT_EQ(bubble->GetTransform().Position(), (Vec3{12, 7, 0}));

    engine->GetTime().SetTimeScale(0);
    Step(*engine, 60);
    EXPECT_TRUE(bubble) << "paused time keeps it up";
    engine->GetTime().SetTimeScale(1);
    // With the frame before the pause that makes 31 frames of running time, just past the half
    // second.
    Step(*engine, 30);
    EXPECT_FALSE(bubble);

    auto first = SpeechBubble::Show(*engine, boss, "one", 0, 5);
    // One bubble per object: the second takes the place of the first, though the first had 5
    // seconds to run.
    auto second = SpeechBubble::Show(*engine, boss, "two", 0, 5);
    Step(*engine);
    EXPECT_FALSE(first) << "replaced";
    EXPECT_TRUE(second);
    engine->Destroy(boss);
    Step(*engine, 2);
    EXPECT_FALSE(second) << "goes with its object";
}

}  // namespace
