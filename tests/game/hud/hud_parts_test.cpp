// The HUD's small scene parts: the UI scalar, the count-down and the celebrator.
#include <gtest/gtest.h>

#include "game/hud/celebrator.h"
#include "game/hud/count_down.h"
#include "game/hud/gui_scalar.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A clip of 2205 samples at 22050 a second, so 0.1 s long. The name is how the count-down tests
// tell which clip was started.
AudioClipPtr Tick(const char* name) {
    return std::make_shared<const AudioClip>(name, 22050, 1, std::vector<std::int16_t>(2205, 500));
}

TEST(GUIScalarTest, ScalesItsRectangleByTheMobileScale) {
    auto engine = MakeEngine();
    Object& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& panel = engine->CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    // The scale is set before the Step in which the component starts and applies it. All three
    // axes take it, z included.
    panel.AddComponent<GUIScalar>().MobileScale = 0.8f;
    Step(*engine);
    EXPECT_EQ(rect.Scale(), (Vec2{0.8f, 0.8f}));
    EXPECT_EQ(panel.GetTransform().LocalScale().z, 0.8f);
}

class CountDownTest : public ::testing::Test {
protected:
    // Runs no frame, so a test can still change how the count starts before the component does.
    void SetUp() override {
        Object& o = engine->CreateObject("CountDown");
        o.AddComponent<Canvas>();
        text = &engine->CreateObject("Count", &o).AddComponent<Text>();
        source = &o.AddComponent<AudioSource>();
        count = &o.AddComponent<CountDown>();
        count->CountText = text;
        count->CountClip = countClip;
        count->StartClip = startClip;
    }
    // The text and the clip last started, once per second of the count.
    std::vector<std::string> Seconds(int seconds) {
        std::vector<std::string> seen;
        for (int s = 0; s < seconds; ++s) {
            // Looks first and steps afterwards, so each look falls near the start of a second,
            // while the 0.1 s clip still plays. A silent source adds no name, which leaves an
            // empty entry once the count is over.
            seen.push_back(text->GetText() + (source->IsPlaying() ? "/" + source->Clip()->Name() : ""));
            Step(*engine, 60);
        }
        return seen;
    }

    std::unique_ptr<Engine> engine = MakeEngine();
    AudioClipPtr countClip = Tick("count"), startClip = Tick("go");
    Text* text = nullptr;
    AudioSource* source = nullptr;
    CountDown* count = nullptr;
};

TEST_F(CountDownTest, CountsThreeTwoOneGoASecondEachThenClears) {
    Step(*engine);
    EXPECT_EQ(text->FontSize, 128);
    EXPECT_EQ(Seconds(5), (std::vector<std::string>{"3/count", "2/count", "1/count", "GO!/go", ""}));
    // The count uses up StartFrom itself, so a later start can't take its first number from there.
    EXPECT_EQ(count->StartFrom, 0);
}

TEST_F(CountDownTest, StartedByHandItCountsFromItsFirstNumberAgain) {
    count->StartAuto = false;
    count->StartFrom = 2;
    count->StartText = "";
    Step(*engine);
    EXPECT_EQ(text->GetText(), "") << "waits to be started";
    count->StartManually();
    // Half a second in, the count is still at its first number. The restart must give that number
    // a whole second again; if the first count ran on beside it, the numbers would change too
    // early.
    Step(*engine, 30);
    count->StartManually();  // again while counting: one count, from the start
    EXPECT_EQ(Seconds(3), (std::vector<std::string>{"2/count", "1/count", ""}));
}

TEST(CelebratorTest, EachCelebratorPlaysItsOwnLayerAndTheCounterWraps) {
    auto engine = MakeEngine();
    // The counter is static, so celebrators made by earlier tests would shift which layer each one
    // gets.
    Celebrator::Index = 0;
    // One controller is shared by all the animators, while the layer weights belong to each
    // animator, so eleven dancers can differ.
    auto controller = std::make_shared<AnimatorController>();
    while (controller->Layers().size() < Celebrator::Layers) controller->AddLayer("Dance");
    std::vector<Animator*> dancers;
    // Eleven go two past the nine layers: number 9 gets layer 0 again and number 10 gets layer 1.
    for (int i = 0; i < 11; ++i) {
        Object& o = engine->CreateObject("Critter");
        auto& animator = o.AddComponent<Animator>();
        animator.SetController(controller);
        o.AddComponent<Celebrator>();
        dancers.push_back(&animator);
    }
    Step(*engine, 10);
    for (int i = 0; i < 11; ++i) {
        const int own = i % Celebrator::Layers;  // the tenth starts over with the first layer
        for (int layer = 0; layer < Celebrator::Layers; ++layer)
            EXPECT_EQ(dancers[i]->GetLayerWeight(layer), layer == own ? 1 : 0) << "celebrator " << i << " layer " << layer;
    }
}

}  // namespace
