// The HUD's pieces on their own: the gem gauge's digits and bands, the pause label, the
// health frame for a capacity and the highlight list.
#include <gtest/gtest.h>

#include "game/hud/gui_manager.h"
#include "game/hud/health_bar.h"
#include "game/hud/hud_tools.h"
#include "game/hud/mode_menu.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The digits text is the tens digit followed by the ones digit, so leading zeros count.
struct GaugeCase {
    int points, capacity;
    const char* digits;
    Color color;
};

TEST(GemGaugeTest, ShowsATwoDigitPercentageInItsColourBand) {
    // Anything above zero shows at least 01: 1 of 599 is about 0.17 percent, yet it must not look
    // like an empty gauge. At the top the gauge stops at 99, since 100 would need a third digit,
    // and 700 of 599 stops there too.
    const GaugeCase cases[] = {
        {0, 599, "00", Color::Red()},      {1, 599, "01", Color::Red()},     {5, 599, "01", Color::Red()},
        {60, 599, "10", Color::Red()},     {150, 599, "25", Color::Yellow()}, {300, 599, "50", Color::White()},
        {540, 599, "90", Color::Green()}, {599, 599, "99", Color::Green()}, {700, 599, "99", Color::Green()},
        {3, 0, "00", Color::Red()},  // no capacity: nothing to divide by
    };
    for (const GaugeCase& c : cases) {
        GUIManager::Gauge g = GUIManager::GaugeOf(c.points, c.capacity);
        // Joining the digits as text makes a tens or ones value outside 0 to 9 fail, because the
        // string would grow longer than two characters.
        std::string shown = std::to_string(g.tens) + std::to_string(g.ones);
        EXPECT_EQ(shown, c.digits) << c.points << " of " << c.capacity;
        EXPECT_EQ(g.color, c.color) << c.points << " of " << c.capacity;
    }
}

TEST(PauseLabelTest, NamesTheZoneOrTheBonusLevel) {
    // The second argument counts from 0 and the label from 1, so 0 gives 2-1 and 4 gives 3-5. The
    // third argument replaces that number with B for 1002, but not for -1, 3 or 1000.
    EXPECT_EQ(GUIManager::PauseLabel(2, 0, -1), "ZONE 2-1");
    EXPECT_EQ(GUIManager::PauseLabel(1, 2, 3), "ZONE 1-3");
    EXPECT_EQ(GUIManager::PauseLabel(2, 0, 1002), "ZONE 2-B");
    EXPECT_EQ(GUIManager::PauseLabel(3, 4, 1000), "ZONE 3-5") << "1000 itself is no bonus level";
}

TEST(HealthBarTest, FrameStaysWithinTheSheetForAnyCapacity) {
    // The expected frames equal the capacity minus 5, held within 0 to 4: 6 gives 1, 9 gives 4,
    // and 90 stays at 4.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {4, 0}, {5, 0}, {6, 1}, {9, 4}, {10, 4}, {90, 4}};
    for (auto [capacity, frame] : cases) EXPECT_EQ(HealthBar::FrameFor(capacity), frame) << capacity;
}

class ModeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = MakeEngine();
        Object& root = engine->CreateObject("Canvas");
        root.AddComponent<Canvas>();
        Object& list = engine->CreateObject("List", &root);
        list.AddComponent<RectTransform>().Stretch();
        menu = &list.AddComponent<ModeMenu>();
        for (int i = 0; i < 3; ++i) {
            Object& entry = engine->CreateObject("Entry", &list);
            auto& rt = entry.AddComponent<RectTransform>();
            rt.AnchoredPosition = {0, 60.0f - 60.0f * static_cast<float>(i)};
            rt.SizeDelta = {200, 40};
            auto& image = entry.AddComponent<Image>();
            // Each entry gets its own green, 0.4, 0.5 and 0.6, so a highlight that overwrote more
            // than the alpha would show.
            image.color = {0.2f, 0.4f + 0.1f * static_cast<float>(i), 0.8f, 1};
            menu->Button.push_back(image);
        }
        Object& selector = engine->CreateObject("Selector", &list);
        selector.AddComponent<RectTransform>().SizeDelta = {220, 50};
        menu->Selector = selector;
        // The step comes after the buttons and the selector are set, so no frame of this fixture
        // runs with a half-filled menu.
        Step(*engine);
    }
    Image& Entry(int i) { return *menu->Button[static_cast<std::size_t>(i)]; }
    Vec2 SelectorAt() { return menu->Selector->GetComponent<RectTransform>()->WorldPosition(); }
    Vec2 EntryAt(int i) { return Entry(i).GetObject().GetComponent<RectTransform>()->WorldPosition(); }

    std::unique_ptr<Engine> engine;
    ModeMenu* menu = nullptr;
};

TEST_F(ModeMenuTest, DimsTheOthersAndPutsTheSelectorOnTheChosenEntry) {
    menu->HighlightSlotByIndex(1);
    for (int pass = 0; pass < 2; ++pass) {  // a second call changes nothing
        EXPECT_FLOAT_EQ(Entry(0).color.a, 186.0f / 255.0f);
        EXPECT_FLOAT_EQ(Entry(1).color.a, 1);
        EXPECT_FLOAT_EQ(Entry(2).color.a, 186.0f / 255.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Entry(i).color.r, 0.2f);
            EXPECT_FLOAT_EQ(Entry(i).color.g, 0.4f + 0.1f * static_cast<float>(i));
        }
        EXPECT_EQ(SelectorAt(), EntryAt(1));
        // Called without an index, this must keep slot 1, which the second pass checks.
        menu->HighlightSlot();
    }
    menu->HighlightSlotByIndex(2);
    EXPECT_FLOAT_EQ(Entry(1).color.a, 186.0f / 255.0f);
    EXPECT_EQ(SelectorAt(), EntryAt(2));
}

TEST_F(ModeMenuTest, ASlotOutsideTheListOnlyDims) {
    menu->HighlightSlotByIndex(0);
    Vec2 before = SelectorAt();
    // These are the nearest slots outside 0 to 2. Slot 0 was chosen first, so there is a bright
    // entry to dim and a selector position to keep.
    for (int slot : {-1, 3}) {
        menu->HighlightSlotByIndex(slot);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Entry(i).color.a, 186.0f / 255.0f);
        EXPECT_EQ(SelectorAt(), before);
    }
}

}  // namespace
