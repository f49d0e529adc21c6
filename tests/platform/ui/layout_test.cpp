/*
 * Tests how UI objects are placed, hit and drawn on a 960 x 540 screen with y pointing up.
 * Rectangles are computed from anchors, pivot, size and the scales of parent and canvas; hit
 * testing and drawing then walk the same object tree, one from the top down and the other from the
 * bottom up. Clicks are queued as pointer events and take effect when the engine steps. Each test
 * builds its own fixture, so sibling order starts fresh.
 */
#include <gtest/gtest.h>

#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace platform;
using testing_support::Step;
using ui_test::UiFixture;

namespace {

// Compares field by field, so a failure names the edge that is off, and allows for a few units of
// float rounding.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST(RectTransformLayout, AnchorsPivotPositionSizeAndScaleCompose) {
    UiFixture ui;
    Object& panel = ui.engine->CreateObject("Panel", ui.root);
    auto& p = panel.AddComponent<RectTransform>();
    p.AnchorMin = {0.5f, 0};
    p.AnchorMax = {1, 1};  // the right half of the screen, 20 units in from each side
    p.SizeDelta = {-40, -40};
    // The anchors span x 480 to 960 and y 0 to 540, that is 480 x 540. SizeDelta adds to the span:
    // 440 x 500, centred on the pivot at (720, 270), so the corner is at (500, 20).
    ExpectRect(p.WorldRect(), {500, 20, 440, 500});
    EXPECT_EQ(p.WorldPosition(), (Vec2{720, 270}));

    Object& child = ui.engine->CreateObject("Child", &panel);
    auto& c = child.AddComponent<RectTransform>();
    c.AnchorMin = c.AnchorMax = {0, 1};  // top-left corner of the panel
    c.Pivot = {0, 1};
    c.AnchoredPosition = {10, -10};
    c.SizeDelta = {100, 50};
    // The panel's top-left corner is (500, 520), so the child's pivot lands on (510, 510). That
    // pivot is the child's own top-left, and the 50 units of height hang below it, from 460.
    ExpectRect(c.WorldRect(), {510, 460, 100, 50});

    // The panel's scale shrinks the child about the panel's pivot.
    p.SetScale({0.5f, 0.5f});
    ExpectRect(p.WorldRect(), {610, 145, 220, 250});
    // The panel's corner is now (610, 395). The child's offset is halved as well, to (5, -5),
    // which puts its top-left at (615, 390) and its lower edge at 365.
    ExpectRect(c.WorldRect(), {615, 365, 50, 25});
    // The point lies (25, -12.5) from the child's pivot; divided by the scale of 0.5 that is (50,
    // -25) in local units.
    EXPECT_EQ(c.ScreenToLocalPoint({640, 377.5f}), (Vec2{50, -25}));
    EXPECT_TRUE(c.ContainsScreenPoint({640, 377.5f}));
    EXPECT_FALSE(c.ContainsScreenPoint({600, 377.5f}));

    // The target is in screen units while the stored offset is in the scaled panel's units, so the
    // setter has to convert back.
    c.SetWorldPosition({700, 300});
    EXPECT_FLOAT_EQ(c.WorldPosition().x, 700);
    EXPECT_FLOAT_EQ(c.WorldPosition().y, 300);
}

TEST(CanvasScaling, ReferenceResolutionScalesToTheScreen) {
    UiFixture ui;
    auto& canvas = *ui.root->GetComponent<Canvas>();
    // The scale is screen size over reference size, taken from the width at match 0 and from the
    // height at match 1. Between them the two ratios are blended as powers: for {1920, 540} they
    // are 0.5 and 1, and halfway gives the square root of 0.5, about 0.7071, not the average of
    // 0.75.
    struct Case {
        Vec2 reference;
        float match;
        float scale;
    } cases[] = {
        {{960, 540}, 0.5f, 1},
        {{480, 270}, 0.5f, 2},
        {{1920, 540}, 0, 0.5f},   // width decides
        {{1920, 540}, 1, 1},      // height decides
        {{1920, 540}, 0.5f, 0.70710677f},
    };
    Object& box = ui.Make("Box", {100, 100, 50, 50});
    for (auto& k : cases) {
        canvas.ReferenceResolution = k.reference;
        canvas.MatchWidthOrHeight = k.match;
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), k.scale) << k.reference.x << " " << k.match;
        // The box is made once, so its rectangle has to follow the canvas without a step of the
        // engine.
        EXPECT_FLOAT_EQ(box.GetComponent<RectTransform>()->WorldRect().width, 50 * k.scale);
    }
}

TEST(UiHitTesting, APassiveFullScreenImageDoesNotBlockTheButtonBelow) {
    UiFixture ui;
    Object& b = ui.Make("Button", {100, 100, 80, 40});
    b.AddComponent<Image>();
    int clicks = 0;
    b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    // Made after the button under the same parent, so it lies on top and is asked first.
    Object& overlay = ui.engine->CreateObject("Overlay", ui.root);
    overlay.AddComponent<RectTransform>().Stretch();
    auto& shade = overlay.AddComponent<Image>();
    shade.color = {0, 0, 0, 0.5f};

    struct Case {
        bool receivesPointer;
        int clicks;
    } cases[] = {{false, 1}, {true, 0}};
    for (auto& k : cases) {
        clicks = 0;
        shade.RaycastTarget = k.receivesPointer;
        ui.Click({100, 100});
        EXPECT_EQ(clicks, k.clicks) << "receives pointer " << k.receivesPointer;
    }

    // A canvas group that blocks no raycasts hides its subtree from the pointer too.
    shade.RaycastTarget = true;
    // With the same image and no group the last case gave no click, so a click now is the group's
    // doing.
    overlay.AddComponent<CanvasGroup>().BlocksRaycasts = false;
    clicks = 0;
    ui.Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST(UiHitTesting, TopmostFirstBySiblingOrderAndCanvasOrder) {
    UiFixture ui;
    Object& a = ui.Make("A", {100, 100, 100, 100});
    a.AddComponent<Image>();
    Object& b = ui.Make("B", {120, 120, 100, 100});
    b.AddComponent<Image>();
    Object& inner = ui.Make("Inner", {10, 10, 10, 10}, &a);
    // Anchored to the centre of A at (100, 100), the offset of (10, 10) puts Inner's centre on
    // (110, 110), a point that A and B cover too.
    inner.GetComponent<RectTransform>()->AnchorMin = inner.GetComponent<RectTransform>()->AnchorMax = {0.5f, 0.5f};
    inner.AddComponent<Image>();

    // Lists the hits from the topmost down, so the strings below read in the order in which
    // objects would get the pointer.
    auto names = [&](Vec2 p) {
        std::string out;
        for (Graphic* g : ui.Ui().Raycast(p)) out += g->GetObject().Name() + " ";
        return out;
    };
    EXPECT_EQ(names({110, 110}), "B Inner A ");
    // Moving A takes its child along: Inner stays directly above A, and both are now above B.
    a.SetAsLastSibling();
    EXPECT_EQ(names({110, 110}), "Inner A B ");

    Object& top = ui.engine->CreateObject("Top canvas");
    top.AddComponent<Canvas>().SortOrder = 5;
    Object& cover = ui.engine->CreateObject("Cover", &top);
    cover.AddComponent<RectTransform>().Stretch();
    cover.AddComponent<Image>();
    EXPECT_EQ(names({110, 110}), "Cover Inner A B ");
    // Two ways of leaving the hit list: an inactive object drops out, while switching off A's
    // image removes A alone and leaves its child Inner.
    b.SetActive(false);
    a.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(names({110, 110}), "Cover Inner ");
}

TEST(UiDrawing, SiblingOrderIsDrawOrder) {
    UiFixture ui;
    Object& back = ui.Make("Back", {100, 100, 100, 100});
    back.AddComponent<Image>().color = Color::Red();
    Object& front = ui.Make("Front", {100, 100, 50, 50});
    front.AddComponent<Image>().color = Color::Blue();
    Object& label = ui.Make("Label", {100, 100, 50, 50}, &back);
    auto& text = label.AddComponent<Text>();
    text.SetText("Hi");

    // An entry's index counts within its own kind, so the kind decides whether RectAt or TextAt is
    // asked.
    auto drawn = [&] {
        DrawList list;
        ui.Ui().BuildDrawList(list);
        std::string out;
        for (const DrawList::Entry* e : list.Sorted()) {
            if (e->kind == DrawList::Kind::Rect) out += list.RectAt(e->index).color == Color::Red() ? "red " : "blue ";
            else if (e->kind == DrawList::Kind::Text) out += list.TextAt(e->index).text + " ";
        }
        return out;
    };
    // A child is drawn after its parent but before the parent's next sibling, hence the label
    // between the two squares.
    EXPECT_EQ(drawn(), "red Hi blue ");
    back.SetAsLastSibling();
    EXPECT_EQ(drawn(), "blue red Hi ");

    // Screen commands are y down: the red square's top edge is 540 - 150.
    DrawList list;
    ui.Ui().BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.RectAt(1).rect.y, 390);
}

TEST(UiText, PreferredHeightGrowsWithWrappingAndLineSpacing) {
    UiFixture ui;
    Object& o = ui.Make("Text", {200, 200, 400, 100});
    auto& text = o.AddComponent<Text>();
    text.FontSize = 20;
    text.SetText("one");
    float one = text.PreferredHeight();
    ASSERT_GT(one, 0);
    text.SetText("one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    float wrapped = text.PreferredHeight();
    // The text must break into at least two lines at a width of 400; the factor 1.5 leaves room
    // for how heights are rounded.
    EXPECT_GT(wrapped, 1.5f * one);
    text.LineSpacing = 2;
    EXPECT_GT(text.PreferredHeight(), wrapped);
    text.Wrap = false;
    text.LineSpacing = 1;
    // Without wrapping the long text is one line again, as high as the single word was.
    EXPECT_FLOAT_EQ(text.PreferredHeight(), one);

    // Drawn lines step by the line height times the spacing and stay inside the width.
    text.Wrap = true;
    text.LineSpacing = 2;
    DrawList list;
    ui.Ui().BuildDrawList(list);
    // Stops the test here if there are fewer than two lines, since the next check reads the first
    // two.
    ASSERT_GE(list.Entries().size(), 2u);
    EXPECT_NEAR(list.TextAt(1).position.y - list.TextAt(0).position.y, 2 * one, 1e-3f);
    // There is no image in this fixture, so the entries are all text and their indexes fit TextAt.
    // The lines are measured at 20, the font size set above.
    for (const auto& e : list.Entries())
        EXPECT_LE(ui.engine->Service<RenderSystem>().MeasureText(list.TextAt(e.index).text, 20).x, 400.0f);
}

TEST(UiPointer, ReleasingOutsideThePressedButtonIsNoClick) {
    UiFixture ui;
    Object& b = ui.Make("Button", {100, 100, 80, 40});
    b.AddComponent<Image>();
    auto& button = b.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    ui.Pointer(PointerPhase::Down, {100, 100});
    ui.Pointer(PointerPhase::Move, {300, 300});
    ui.Pointer(PointerPhase::Up, {300, 300});
    // The three events are handled in this one step; the press was on the button but the release
    // was not.
    Step(*ui.engine);
    EXPECT_EQ(clicks, 0);
    button.Interactable = false;
    ui.Click({100, 100});
    EXPECT_EQ(clicks, 0);
    // The last click shows that neither the abandoned press nor the time spent disabled leaves the
    // button stuck.
    button.Interactable = true;
    ui.Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
