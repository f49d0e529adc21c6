/*
 * Steps the story scene frame by frame and samples panels, cover, music and scene fade to check
 * when each changes and where the story leads. StoryScene sets the global world index before
 * loading, because that index decides the destination, and resets it afterwards. Event times are
 * measured from the first step and are accurate to about a frame. The last part leaves the scene
 * aside and moves a single panel layer built by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "front_end/story/story.h"
#include "front_end/story/story_panel.h"
#include "game/run/global_variables.h"
#include "platform/input/input_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_fade.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Frame length in seconds, used as the unit of tolerance: an event is noticed only after a whole
// step, so it can appear up to one frame late.
constexpr double Frame = 1.0 / 60.0;

// The real "EndStory" scene (three panels, 3 s each, fades of 0.5 s), loaded headless.
struct StoryScene {
    std::unique_ptr<Engine> engine = MakeEngine();
    // Not owned. It belongs to the loaded scene and must not be used once another scene has
    // replaced it.
    Story* story = nullptr;

    // The world index is set before the load so that the story can see it from its first frame. In
    // these tests 11 leads to the credits and 3 to the main menu.
    explicit StoryScene(int worldIndex) {
        GlobalVariables::WorldIndex = worldIndex;
        // The menu and credits may not be registered by every build of the tests.
        for (const char* scene : {"MainMenu", "EndCredits"})
            if (!engine->HasScene(scene)) engine->RegisterScene(scene, [](Engine&) {});
        engine->LoadScene("EndStory");
        story = engine->FindObjectOfType<Story>();
    }
    // The index is static and outlives the engine, so without this reset the next test would
    // inherit it.
    ~StoryScene() { GlobalVariables::WorldIndex = 0; }
    double Now() const { return engine->GetTime().FrameGameTime(); }
    // Gives the lowest active index, or -1 between panels. Panels that no longer exist are
    // skipped.
    int ShownPanel() const {
        for (std::size_t i = 0; i < story->panels.size(); ++i)
            if (Object* p = story->panels[i].Get(); p && p->ActiveSelf()) return static_cast<int>(i);
        return -1;
    }
    // Returns the clear colour when there is no fade or no cover image, so callers assert first
    // that the fade exists.
    Color FadeColour() const {
        SceneFade* fade = engine->FindObjectOfType<SceneFade>();
        Image* cover = fade ? fade->GetObject().GetComponentInChildren<Image>() : nullptr;
        return cover ? cover->color : Color::Clear();
    }
};

TEST(StoryTest, ThreePanelsRunOnTheirScheduleAndTheMusicFadesBeforeTheEnd) {
    StoryScene scene(11);
    ASSERT_NE(scene.story, nullptr);
    ASSERT_EQ(scene.story->panels.size(), 3u);
    Step(*scene.engine);  // the scene start: the schedule counts from here
    const double start = scene.Now();
    ASSERT_TRUE(scene.story->music);
    // Each optional keeps the first time its event was seen; later frames do not overwrite it.
    std::optional<double> shown[3], covered[3], musicFades, musicSilent, sceneChange;
    // Starting at 1 keeps a cover that is already visible on the first frame from counting as a
    // rise from 0.
    float lastAlpha = 1;
    const float startVolume = scene.story->music->Volume();
    // The three panels last 9 s. Stopping at 9.05 s covers every event, yet comes before the
    // credits replace the scene at about 8.5 + 0.8 = 9.3 s, so the story's objects can still be
    // read.
    while (scene.Now() - start < 9.05) {
        Step(*scene.engine);
        const double t = scene.Now() - start;
        const int panel = scene.ShownPanel();
        if (panel >= 0 && !shown[panel]) shown[panel] = t;
        const float alpha = scene.story->Fader->color.a;
        // Records only the step from invisible to visible. A cover that is fading out, or was
        // visible before, does not count.
        if (panel >= 0 && alpha > 0 && lastAlpha <= 0 && !covered[panel]) covered[panel] = t;
        lastAlpha = alpha;
        AudioSource* music = scene.story->music.Get();
        if (!musicFades && music->Volume() < startVolume) musicFades = t;
        if (!musicSilent && music->Volume() <= 0) musicSilent = t;
        if (!sceneChange && SceneFade::IsFading(*scene.engine)) sceneChange = t;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(shown[i] && covered[i]);
        // Panels appear at 0.01, 3.01 and 6.01 s, and their covers begin 2 s later, at 2.01, 5.01
        // and 8.01 s.
        EXPECT_NEAR(*shown[i], 0.01 + 3 * i, Frame + 1e-6);
        // The cover's first step sets alpha 0, its second the first visible one.
        EXPECT_GE(*covered[i], 2.01 + 3 * i);
        EXPECT_LE(*covered[i], 2.01 + 3 * i + 3 * Frame);
    }
    ASSERT_TRUE(musicFades && musicSilent && sceneChange);
    // The music starts to fade 1.5 s before the end, at 7.5 s, and the scene change starts 0.5 s
    // before it, at 8.5 s.
    EXPECT_NEAR(*musicFades, 3 * 3 - 1.5, Frame + 1e-6);
    EXPECT_LE(*musicSilent, 9.0 + Frame);
    EXPECT_NEAR(*sceneChange, 8.5, Frame + 1e-6);
    // After the last world: the credits, in black, at speed 1.25 (0.8 s to cover).
    SceneFade* fade = scene.engine->FindObjectOfType<SceneFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Scene(), "EndCredits");
    Color c = scene.FadeColour();
    EXPECT_EQ(c.r + c.g + c.b, 0.0f);
    while (scene.engine->SceneName() == "EndStory" && scene.Now() - start < 10) Step(*scene.engine);
    EXPECT_EQ(scene.engine->SceneName(), "EndCredits");
    EXPECT_NEAR(scene.Now() - start - *sceneChange, 0.8, 2 * Frame);
}

TEST(StoryTest, AStoryBeforeTheEndLeadsToTheMainMenuInWhiteWithItsEndSound) {
    StoryScene scene(3);
    ASSERT_TRUE(scene.story->EndSound);
    // 8.5 s are 510 frames; the two extra leave room for the start frame and for a late one.
    Step(*scene.engine, static_cast<int>(8.5 * 60) + 2);
    SceneFade* fade = scene.engine->FindObjectOfType<SceneFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Scene(), "MainMenu");
    Color c = scene.FadeColour();
    EXPECT_EQ(c.r + c.g + c.b, 3.0f);
    int endSounds = 0;
    // The sound is recognised by its clip, since the test has no handle to the source that plays
    // it.
    for (AudioSource* source : scene.engine->FindObjectsOfType<AudioSource>())
        if (source->Clip() == scene.story->EndSound) ++endSounds;
    EXPECT_EQ(endSounds, 1);
}

TEST(StoryTest, HoldingStopSkipsOnceAndEveryLaterAskIsIgnored) {
    StoryScene scene(3);
    testing_support::TraceRecorder trace(*scene.engine);
    Step(*scene.engine, 60);
    InputManager& input = scene.engine->Service<InputManager>();
    input.SimulateKey("Escape", true);
    Step(*scene.engine, 10);
    input.SimulateKey("Escape", false);
    // The key went down on frame 61, while pressedAt is read after ten frames of holding. Two Stop
    // calls then follow in the same frame.
    EXPECT_FALSE(scene.story->canStop);
    // The screen button, twice, inside the same wait: still one scene change.
    const double skippedAt = 61 * Frame, pressedAt = scene.Now();
    scene.story->Stop();
    scene.story->Stop();
    AudioSource* music = scene.story->music.Get();
    while (!SceneFade::IsFading(*scene.engine) && scene.Now() < 3) Step(*scene.engine);
    EXPECT_NEAR(scene.Now(), pressedAt + 0.1, Frame + 1e-6) << "the button's shorter wait leads";
    int endSounds = 0;
    while (scene.Now() < 4) {
        Step(*scene.engine);
        // Leaves before music and story are touched again, as both belong to the scene that has
        // just been replaced.
        if (scene.engine->SceneName() != "EndStory") break;
        // The limit is about 1.02 + 0.8 + 0.03 = 1.85 s and counts from the key, so the later
        // button presses may not prolong the music.
        if (scene.Now() > skippedAt + 0.05 + 0.75 + 2 * Frame) {
            EXPECT_FALSE(music->IsPlaying());
        }
        // Each end sound's source lives for the sound's length; asks 0.1 s apart would overlap.
        int playing = 0;
        for (AudioSource* source : scene.engine->FindObjectsOfType<AudioSource>())
            if (source->Clip() == scene.story->EndSound) ++playing;
        // Keeps the highest number seen in one frame; a sum would count the same source again in
        // each frame it lives.
        endSounds = std::max(endSounds, playing);
    }
    EXPECT_EQ(scene.engine->SceneName(), "MainMenu");
    EXPECT_EQ(endSounds, 1) << "three asks to end, one end sound";
    int fades = 0;
    for (const std::string& line : trace.Lines()) fades += line.find("fade to MainMenu") != std::string::npos;
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(scene.engine->GetLog().Count("waits for the fade"), 0);
}

TEST(StoryTest, AStoryWithoutMusicSaysSoAndStillEndsOnTime) {
    StoryScene scene(3);
    Story& story = *scene.story;
    // A second story object without a source, on the same panels.
    Object& holder = scene.engine->CreateObject("Silent story");
    // The scene's own story has to go, or it would drive the same panels and fader and start a
    // scene change of its own.
    scene.engine->Destroy(story.GetObject());
    auto& silent = holder.AddComponent<Story>();
    silent.panels = story.panels;
    silent.Fader = story.Fader;
    silent.LineTime = 1;
    Step(*scene.engine);
    // Exactly one message: it must not repeat with every frame.
    EXPECT_EQ(scene.engine->GetLog().Count("No audio to fade out!"), 1);
    const double started = scene.Now();
    while (!SceneFade::IsFading(*scene.engine) && scene.Now() < started + 4) Step(*scene.engine);
    // With one second per panel the story lasts 3 s, so the scene change is due at 2.5 s.
    EXPECT_NEAR(scene.Now() - started, 3 * 1 - 0.5, 2 * Frame);
}

// The first step stands at fraction 0 and each further one adds 0.1, so 11 frames reach 1.0 and 5
// frames reach 0.4.
struct MoveCase {
    int frames;
    float reached;  // the fraction of the way at the last step
};

// GoogleTest finds this by argument lookup and prints it in failure messages, so it must stay in
// the namespace of MoveCase.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.frames << " frames"; }

class StoryPanelMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(StoryPanelMove, LayersStepTowardTheirTargetsAndStayAtTheLastStep) {
    auto engine = MakeEngine();
    Object& panel = engine->CreateObject("Panel");
    // Inactive before the motion is added, and for five frames after, so the 0.4 s wait has to
    // count from the moment the panel is shown.
    panel.SetActive(false);
    Object& layerObject = engine->CreateObject("Layer", &panel);
    auto& rect = layerObject.AddComponent<RectTransform>();
    rect.AnchoredPosition = {10, 20};
    auto& image = layerObject.AddComponent<Image>();
    auto& motion = panel.AddComponent<StoryPanel>();
    motion.AnimationSpeed = 0.1f;
    motion.AnimationFrames = GetParam().frames;
    // The targets lie 100 units away on each axis and at double scale. Fraction 0.4 therefore
    // gives x 50, y -20 and scale 1.4.
    motion.Layer.push_back({image, {}, {}, {2, 2, 1}, {110, -80, 0}});
    Step(*engine, 5);
    panel.SetActive(true);  // the story shows it
    Step(*engine, 1);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition.x, 10) << "nothing moves for 0.4 s";
    // 24 frames cover the 0.4 s wait. The other 84 are time for 14 steps of six frames, more than
    // either case has, so the layer must have stopped by itself.
    Step(*engine, 24 + 6 * 14);
    const float t = GetParam().reached;
    EXPECT_NEAR(rect.AnchoredPosition.x, 10 + 100 * t, 1e-3);
    EXPECT_NEAR(rect.AnchoredPosition.y, 20 - 100 * t, 1e-3);
    EXPECT_NEAR(layerObject.GetTransform().LocalScale().x, 1 + t, 1e-4);
}

// The generator may return only letters, digits and underscores, as GoogleTest makes it part of
// the test name, here "11Frames" and "5Frames".
INSTANTIATE_TEST_SUITE_P(Frames, StoryPanelMove, ::testing::Values(MoveCase{11, 1.0f}, MoveCase{5, 0.4f}),
                         [](const auto& info) { return std::to_string(info.param.frames) + "Frames"; });

}  // namespace
