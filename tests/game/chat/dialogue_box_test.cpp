// The text panel: its text, button, colours and fades.
#include <gtest/gtest.h>

#include "game/chat/dialogue_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

class DialogueBoxTest : public ::testing::Test {
protected:
    // Builds the panel by hand under one canvas. The parts are handed to the box before the Step,
    // so it has them all when it starts.
    void SetUp() override {
        Object& root = engine->CreateObject("Dialogue");
        root.AddComponent<Canvas>();
        box = &root.AddComponent<DialogueBox>();
        panel = &engine->CreateObject("Panel", &root).AddComponent<Image>();
        arrow = &engine->CreateObject("Arrow", &root).AddComponent<Image>();
        text = &engine->CreateObject("Text", &root).AddComponent<Text>();
        button = &engine->CreateObject("ButtonA", &root);
        box->TextPanel = panel;
        box->TextPanelArrowDown = arrow;
        box->DialogueText = text;
        box->ButtonA = button;
        Step(*engine);
    }

    std::unique_ptr<Engine> engine = MakeEngine();
    DialogueBox* box = nullptr;
    Image *panel = nullptr, *arrow = nullptr;
    Text* text = nullptr;
    Object* button = nullptr;
};

TEST_F(DialogueBoxTest, ShowsTextAndButtonAndHidesTheArrow) {
    box->ChangeText("Hello");
    EXPECT_EQ(text->GetText(), "Hello");
    box->ButtonActive(false);
    EXPECT_FALSE(button->ActiveSelf());
    box->ButtonActive(true);
    EXPECT_TRUE(button->ActiveSelf());
    box->HideArrow();
    EXPECT_FALSE(arrow->Enabled());
}

TEST_F(DialogueBoxTest, FadesInToItsColoursAndOutToTransparent) {
    const Color blue{0, 0, 1, 0.8f}, yellow{1, 1, 0, 1};
    // The first colour goes to the panel and the arrow, the second to the text. Their alphas, 0.8
    // and 1, are held back: everything stays transparent until FadeIn climbs to them.
    box->ChangeColor(blue, yellow);
    for (Graphic* g : std::initializer_list<Graphic*>{panel, arrow, text}) EXPECT_EQ(g->color.a, 0);
    EXPECT_EQ(panel->color.b, 1);
    EXPECT_EQ(text->color.r, 1);

    box->FadeIn(0.5f);
    // 40 frames are 0.67 s, past the end of the half-second fade.
    Step(*engine, 40);
    EXPECT_NEAR(panel->color.a, 0.8f, 0.02f);
    EXPECT_NEAR(arrow->color.a, 0.8f, 0.02f);
    EXPECT_NEAR(text->color.a, 1, 0.02f);

    // A fade out straight after a fade in wins over it.
    box->FadeIn(0.5f);
    // Two frames in, the fade in is still running. The 40 frames after FadeOut would be enough for
    // both fades to end, so an alpha of 0 shows that the later one replaced the earlier and they
    // don't fight over the colour.
    Step(*engine, 2);
    box->FadeOut(0.25f);
    Step(*engine, 40);
    for (Graphic* g : std::initializer_list<Graphic*>{panel, arrow, text}) EXPECT_NEAR(g->color.a, 0, 0.02f);
    EXPECT_EQ(panel->color.b, 1) << "keeps its colour";
}

}  // namespace
