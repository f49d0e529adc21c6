#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace platform;
using testing_support::Step;
using ui_test::UiFixture;

namespace {

TEST(UiToggle, ChangeEventsFireExactlyOnChange) {
    UiFixture ui;
    Object& o = ui.Make("Toggle", {100, 100, 40, 40});
    o.AddComponent<Image>();
    Object& check = ui.Make("Check", {20, 20, 20, 20}, &o);  // inside the toggle: a click on it is a click on the toggle
    auto& mark = check.AddComponent<Image>();
    auto& toggle = o.AddComponent<Toggle>();
    toggle.Checkmark = Ref<Graphic>(mark);
    std::vector<bool> events;
    toggle.onValueChanged.AddListener([&](bool on) { events.push_back(on); });

    toggle.SetIsOn(false);  // already off
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark.Enabled());
    ui.Click({100, 100});
    ui.Click({100, 100});
    EXPECT_EQ(events, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(toggle.IsOn());
}

TEST(UiSlider, ChangeEventsFireExactlyOnChange) {
    UiFixture ui;
    Object& o = ui.Make("Slider", {200, 100, 200, 20});  // x from 100 to 300
    o.AddComponent<Image>();
    auto& slider = o.AddComponent<Slider>();
    std::vector<float> events;
    slider.onValueChanged.AddListener([&](float v) { events.push_back(v); });

    struct Case {
        float set;
        float value;
        bool fires;
    } cases[] = {
        {0, 0, false},       // unchanged
        {0.5f, 0.5f, true},
        {0.5f, 0.5f, false},
        {7, 1, true},        // clamped
        {3, 1, false},       // clamped to the same value
        {NAN, 0, true},      // nonsense reads as the minimum
    };
    for (auto& k : cases) {
        std::size_t before = events.size();
        slider.SetValue(k.set);
        EXPECT_FLOAT_EQ(slider.Value(), k.value) << k.set;
        EXPECT_EQ(events.size() - before, k.fires ? 1u : 0u) << k.set;
    }

    // Pressing and dragging follow the pointer; holding still reports nothing more.
    events.clear();
    ui.Pointer(PointerPhase::Down, {250, 100});
    Step(*ui.engine);
    ui.Pointer(PointerPhase::Move, {150, 105});
    Step(*ui.engine);
    ui.Pointer(PointerPhase::Move, {150, 105});
    ui.Pointer(PointerPhase::Up, {150, 105});
    Step(*ui.engine);
    EXPECT_EQ(events, (std::vector<float>{0.75f, 0.25f}));

    slider.WholeNumbers = true;
    slider.SetRange(0, 10);
    EXPECT_EQ(events.back(), 0.0f) << "0.25 rounds to 0 in whole numbers";
    slider.SetValue(0.4f);
    EXPECT_EQ(events.size(), 3u);
}

TEST(UiDropdown, ChangeEventsFireExactlyOnChangeAndTheListPicks) {
    UiFixture ui;
    Object& o = ui.Make("Dropdown", {200, 300, 160, 30});
    o.AddComponent<Image>();
    Object& caption = ui.Make("Caption", {200, 300, 160, 30}, &o);
    auto& text = caption.AddComponent<Text>();
    auto& dropdown = o.AddComponent<Dropdown>();
    dropdown.CaptionText = Ref<Text>(text);
    dropdown.AddOptions({"Low", "Medium", "High"});
    std::vector<int> events;
    dropdown.onValueChanged.AddListener([&](int v) { events.push_back(v); });

    dropdown.SetValue(0);  // unchanged
    dropdown.SetValue(5);  // held within the options
    dropdown.SetValue(9);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(text.GetText(), "High");
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(events, std::vector<int>{2});

    // Open the list (it hangs below the dropdown, 30 units per entry) and pick "Low".
    ui.Click({200, 300});
    ASSERT_TRUE(dropdown.IsExpanded());
    ui.Click({200, 270});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(events, (std::vector<int>{2, 0}));
    EXPECT_EQ(text.GetText(), "Low");

    // A click beside the open list closes it and changes nothing.
    ui.Click({200, 300});
    ui.Click({700, 100});
    EXPECT_FALSE(dropdown.IsExpanded());
    // Picking the entry already chosen is no change.
    ui.Click({200, 300});
    ui.Click({200, 270});
    Step(*ui.engine);
    EXPECT_EQ(events, (std::vector<int>{2, 0}));

    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(events.size(), 2u);
}

TEST(UiInputField, TypingComposingAndEditingStaySafe) {
    UiFixture ui;
    Object& o = ui.Make("Field", {200, 200, 300, 30});
    o.AddComponent<Image>();
    Object& shown = ui.Make("Shown", {200, 200, 300, 30}, &o);
    auto& text = shown.AddComponent<Text>();
    auto& field = o.AddComponent<InputField>();
    field.TextComponent = Ref<Text>(text);
    field.CharacterLimit = 6;
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    ui.Input().SimulateText("ignored");  // not focused yet
    Step(*ui.engine);
    ui.Click({200, 200});
    ASSERT_TRUE(field.IsFocused());
    EXPECT_TRUE(ui.Input().TextInputActive());

    ui.Input().SimulateText("ab");
    ui.Input().SimulateText("k", TextEvent::Kind::Composition);
    Step(*ui.engine);
    EXPECT_EQ(field.GetText(), "ab");
    EXPECT_EQ(text.GetText(), "abk") << "the composition shows but is not committed";
    ui.Input().SimulateText("Backspace", TextEvent::Kind::Key);  // belongs to the IME while composing
    ui.Input().SimulateText("\xC3\xA9");                         // é commits and ends the composition
    ui.Input().SimulateText("Backspace", TextEvent::Kind::Key);  // removes the whole é
    ui.Input().SimulateText("cd\x01\xFF" "efgh");                // control and broken bytes dropped, limit 6
    Step(*ui.engine);
    EXPECT_EQ(field.GetText(), "abcdef");
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab\xC3\xA9", "ab", "abcdef"}));

    ui.Input().SimulateText("Return", TextEvent::Kind::Key);
    Step(*ui.engine);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(ui.Input().TextInputActive());
    EXPECT_EQ(ends, std::vector<std::string>{"abcdef"});

    field.SetText("abcdef");  // by code, unchanged
    field.SetText("x");
    EXPECT_EQ(changes.back(), "x");
    EXPECT_EQ(changes.size(), 5u);

    // Pressing elsewhere ends an edit too.
    ui.Click({200, 200});
    ui.Click({800, 500});
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
