/*
 * Builds the HUD as a tree of objects under one canvas and returns the GUIManager that holds
 * references to its parts. The helpers create an object, give it a rectangle and attach an image
 * or text; BuildHud and AddPauseScreen then store the results in the manager's fields or in the
 * component that works with them. Parts needed only at times are built up front and parked:
 * switched off, moved past a screen edge, left without text or made transparent. The pause screen
 * and then the fader are created last, after the HUD's other children.
 */
#include "content/scenes/hud_scene.h"

#include <string>

#include "content/scenes/touch_controls.h"
#include "content/sounds/sound_bank.h"
#include "game/chat/chat_box.h"
#include "game/chat/chat_lines.h"
#include "game/hud/count_down.h"
#include "game/hud/gui_manager.h"
#include "game/hud/gui_scalar.h"
#include "game/hud/mode_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

namespace {

// A rectangle anchored at a point of its parent (fractions), its pivot there too unless given.
RectTransform& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {-1, -1}) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.AnchorMin = rt.AnchorMax = anchor;
    // A negative x is the mark for "no pivot given"; y is not looked at. With the pivot equal to
    // the anchor, the position is the gap between matching corners: TopRight with {-12, -56} puts
    // the right edge 12 units in and the top edge 56 down.
    rt.Pivot = pivot.x < 0 ? anchor : pivot;
    rt.AnchoredPosition = position;
    rt.SizeDelta = size;
    return rt;
}

Image& AddImage(Engine& engine, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
                Color color = Color::White(), Vec2 pivot = {-1, -1}) {
    Object& o = engine.CreateObject(name, &parent);
    Place(o, anchor, position, size, pivot);
    auto& image = o.AddComponent<Image>();
    image.color = color;
    // HUD pictures let pointer input through to whatever lies beneath them.
    image.RaycastTarget = false;
    return image;
}

Text& AddText(Engine& engine, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
              const std::string& text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Object& o = engine.CreateObject(name, &parent);
    Place(o, anchor, position, size);
    auto& t = o.AddComponent<Text>();
    t.SetText(text);
    t.FontSize = fontSize;
    // Bold is the default for HUD text, so a caller that wants a regular weight has to clear it on
    // the returned Text.
    t.Bold = true;
    t.Alignment = alignment;
    return t;
}

constexpr Vec2 TopLeft{0, 1}, TopRight{1, 1}, Top{0.5f, 1}, Bottom{0.5f, 0}, Centre{0.5f, 0.5f};
constexpr float SegmentSize = 16;  // canvas units; the frame's slots are half a segment's pixels

HealthBar& AddHealthBar(Engine& engine, Object& parent, const char* name, float y, HealthBar::PlayerRole role) {
    SpriteSheets& sheets = SpriteSheets::Of(engine);
    // The width is in sprite pixels, doubled to canvas units: a 16-pixel lead-in, nine 8-pixel
    // slots and a 4-pixel tail give 92, so 184 units. The segments therefore start at 32, and nine
    // of them end at 176, leaving 8 for the tail.
    Image& frame = AddImage(engine, name, parent, TopLeft, {16, y}, {(16 + 9 * 8 + 4) * 2, 28});
    frame.Sprite = sheets.Sprite("HUD", 4);
    auto& bar = frame.GetObject().AddComponent<HealthBar>();
    bar.PlayerNum = role;
    bar.Frame = frame;
    for (int i = 0; i < HealthBar::SegmentCount; ++i) {
        // The pivot is on the left edge, so x is where a segment begins: segment 2 starts at 32 +
        // 2 * 16 = 64. Segments start transparent, which leaves the bar looking empty until they
        // are coloured.
        Image& segment = AddImage(engine, "Segment", frame.GetObject(), {0, 0.5f},
                                  {32 + SegmentSize * static_cast<float>(i), 0}, {SegmentSize, 28}, Color::Clear(),
                                  {0, 0.5f});
        bar.segments[static_cast<std::size_t>(i)] = segment;
    }
    return bar;
}

// Fills the manager's pause fields and leaves the whole screen switched off. The menu's parts are
// connected while the screen is still active.
void AddPauseScreen(Engine& engine, Object& canvas, GUIManager& gui) {
    Object& screen = engine.CreateObject("PauseScreen", &canvas);
    screen.AddComponent<RectTransform>().Stretch();
    screen.AddComponent<Image>().color = {0.05f, 0.04f, 0.1f, 0.75f};
    gui.PauseScreen = screen;
    AddText(engine, "Title", screen, Centre, {0, 150}, {400, 60}, "PAUSED", 44);
    gui.PauseLevelNumber = AddText(engine, "PauseLevelNumber", screen, Centre, {0, 100}, {400, 36}, "ZONE 1-1", 24);

    Object& menuObject = engine.CreateObject("PauseMenu", &screen);
    Place(menuObject, Centre, {0, -20}, {320, 200});
    auto& menu = menuObject.AddComponent<ModeMenu>();
    menuObject.AddComponent<GUIScalar>();
    const char* entries[] = {"RESUME", "RESTART", "MAIN MENU"};
    for (int i = 0; i < 3; ++i) {
        // The entries are centred at y 60, 0 and -60. At 44 units high, they leave gaps of 16
        // between them.
        Image& entry = AddImage(engine, entries[i], menuObject, Centre, {0, 60 - 60.0f * static_cast<float>(i)},
                                {240, 44}, {0.25f, 0.45f, 0.85f, 1});
        AddText(engine, "Label", entry.GetObject(), Centre, {0, 0}, {240, 44}, entries[i], 22);
        // The order of Button follows the order of the entries array, so index 0 is RESUME.
        // Reordering one means checking whatever acts on the chosen index.
        menu.Button.push_back(entry);
    }
    // The selector: a bright outline drawn over the chosen entry.
    Object& selector = engine.CreateObject("Selector", &menuObject);
    // It starts on the first entry's position and is 12 units larger each way, so a 6-unit rim
    // shows around the entry.
    Place(selector, Centre, {0, 60}, {252, 56});
    Image& ring = selector.AddComponent<Image>();
    ring.color = {1, 0.85f, 0.2f, 0.35f};
    ring.RaycastTarget = false;
    menu.Selector = selector;
    // This comes after Button and Selector are filled in, so the menu has both to work with.
    menu.HighlightSlot();
    screen.SetActive(false);
}

}  // namespace

GUIManager& BuildHud(Engine& engine) {
    Object& hud = engine.CreateObject("HUD");
    auto& canvas = hud.AddComponent<Canvas>();
    canvas.MatchWidthOrHeight = 1;  // a 4:3 screen keeps the height and loses width
    canvas.SortOrder = 10;
    auto& gui = hud.AddComponent<GUIManager>();
    // The gauges and bars sit in their own group, so hiding them leaves the HUD's routines
    // (chats, cinema bars) and the pause screen alone.
    Object& parts = engine.CreateObject("Gauges", &hud);
    parts.AddComponent<RectTransform>().Stretch();
    gui.HUD = parts;
    gui.BarAnimationSpeed = 0.01f;
    SpriteSheets& sheets = SpriteSheets::Of(engine);

    gui.HealthBar = AddHealthBar(engine, parts, "HealthBar", -14, HealthBar::PlayerRole::PlayerOne);
    gui.HealthBarTwo = AddHealthBar(engine, parts, "HealthBarTwo", -48, HealthBar::PlayerRole::PlayerTwo);
    // The second bar covers -48 to -76, so the notice starts 6 units below it.
    gui.HealthBarTwoNotice = AddText(engine, "HealthBarTwoNotice", parts, TopLeft, {16, -82}, {360, 24},
                                     "PLAYER TWO NEEDS MORE GEMS", 16, TextAnchor::MiddleLeft);

    // Gem gauge: a gem, two digits and a percent sign.
    Image& gem = AddImage(engine, "GemIcon", parts, TopRight, {-104, -14}, {32, 32});
    gem.Sprite = sheets.Sprite("items", 0);
    // Offsets are taken from the right edge, so Digit0 is the left digit (92 to 68 units in) and
    // Digit1 the right one (66 to 42). The percent sign follows at 40 to 12.
    gui.Digit0 = AddImage(engine, "Digit0", parts, TopRight, {-68, -12}, {24, 36});
    gui.Digit1 = AddImage(engine, "Digit1", parts, TopRight, {-42, -12}, {24, 36});
    AddText(engine, "Percent", parts, TopRight, {-12, -16}, {28, 30}, "%", 22);
    gui.Digit0->Sprite = sheets.Sprite("digits", 0);
    gui.Digit1->Sprite = sheets.Sprite("digits", 0);

    // Special-gem meter: three digits in a frame under the gauge.
    Image& meterFrame = AddImage(engine, "Amulet", parts, TopRight, {-12, -56}, {100, 34}, Color::White());
    meterFrame.color = {1, 1, 1, 0.9f};
    auto& meter = meterFrame.GetObject().AddComponent<GoalMeter>();
    meter.Frame = meterFrame;
    Object& meterBack = engine.CreateObject("Back", &meterFrame.GetObject());
    meterBack.AddComponent<RectTransform>().Stretch();
    // On a stretched rectangle SizeDelta is added to the parent's size, so -4 makes the back 96 by
    // 30 inside the 100 by 34 frame and leaves a 2-unit border. It has to follow Stretch, which
    // sets up the rectangle it adjusts.
    meterBack.GetComponent<RectTransform>()->SizeDelta = {-4, -4};
    meterBack.AddComponent<Image>().color = {0.12f, 0.1f, 0.2f, 1};
    // Pointers to the three fields let one loop fill them. The digits start at 14, 40 and 66, and
    // the last ends at 86, which leaves the same 14-unit margin on both sides.
    Ref<Image>* digits[] = {&meter.Digit0, &meter.Digit1, &meter.Digit2};
    for (int i = 0; i < 3; ++i) {
        *digits[i] = AddImage(engine, "Digit", meterFrame.GetObject(), {0, 0.5f},
                              {14 + 26 * static_cast<float>(i), 0}, {20, 28}, Color::White(), {0, 0.5f});
        (*digits[i])->Sprite = sheets.Sprite("digits", 0);
    }
    gui.Amulet = meter;

    Text& splash = AddText(engine, "TimeSplash", hud, Centre, {0, 120}, {500, 60}, "SLOW MOTION", 36);
    splash.color = {0.6f, 0.85f, 1, 1};
    // The manager keeps the object, not the text, because showing the splash means switching the
    // object on.
    gui.TimeSplash = splash.GetObject();
    splash.GetObject().SetActive(false);

    // The chat bar waits above the top edge (y 70) and slides down to y -70.
    Image& bar = AddImage(engine, "ChatBar", hud, Top, {0, 70}, {560, 64}, {0.1f, 0.1f, 0.18f, 0.92f}, {0.5f, 1});
    auto& chat = bar.GetObject().AddComponent<ChatBox>();
    chat.Bar = bar;
    chat.Box = AddImage(engine, "Portrait", bar.GetObject(), {0, 0.5f}, {6, 0}, {52, 52}, Color::White(), {0, 0.5f});
    // A portrait's place in this list is its index on the sheet, so the order must stay as it is.
    // The list must also be filled before its first sprite is used below.
    for (int i = 0; i < 5; ++i) chat.Sprites.push_back(sheets.Sprite("portraits", i));
    chat.Box->Sprite = chat.Sprites[0];
    chat.ChatName = AddText(engine, "ChatName", bar.GetObject(), TopLeft, {66, -4}, {480, 18}, "", 13,
                            TextAnchor::UpperLeft);
    chat.ChatName->color = {1, 0.85f, 0.3f, 1};
    chat.ChatText = AddText(engine, "ChatText", bar.GetObject(), TopLeft, {66, -22}, {484, 40}, "", 13,
                            TextAnchor::UpperLeft);
    chat.ChatText->Bold = false;
    // This stays empty if the asset is missing, and the HUD is still built, just without hints.
    // Parse errors are only logged; whatever was parsed is still handed to the chat box.
    ChatLines lines;
    std::string errors;
    if (auto text = engine.LoadTextAsset("Chat/world1")) lines = ChatLines::Parse(*text, &errors);
    else engine.GetLog().Info("Warning: Chat/world1 is missing: the chat bar has nothing to say");
    if (!errors.empty()) engine.GetLog().Info("Warning: Chat/world1: " + errors);
    chat.ThingsToSay = lines.hints;
    chat.ButtonsByDevice = lines.buttons;
    gui.ChatBar = chat;

    // Cinema bars rest out of view (±200) and slide in to ±44, showing 66 units each.
    Image& top = AddImage(engine, "CinemaBarTop", hud, Top, {0, 200}, {4000, 110}, Color::Black(), {0.5f, 1});
    Image& bottom = AddImage(engine, "CinemaBarBottom", hud, Bottom, {0, -200}, {4000, 110}, Color::Black(), {0.5f, 0});
    gui.CinemaBarTop = top.GetObject();
    gui.CinemaBarBottom = bottom.GetObject();

    BuildTouchControls(engine, hud, gui);
    // A count-down in the middle of the screen, at rest until something starts it.
    Text& countText = AddText(engine, "CountDown", hud, Centre, {0, 40}, {480, 180}, "", 128);
    countText.color = {1, 0.9f, 0.35f, 1};
    auto& countDown = countText.GetObject().AddComponent<CountDown>();
    countDown.StartAuto = false;
    countDown.CountText = countText;
    // The sound source sits on the text's own object, so the count-down and its audio share one
    // lifetime.
    countDown.Source = countText.GetObject().AddComponent<AudioSource>();
    countDown.CountClip = SoundBank::Of(engine).Clip("countdown");
    countDown.StartClip = SoundBank::Of(engine).Clip("countdown_go");

    AddPauseScreen(engine, hud, gui);

    Object& fader = engine.CreateObject("Fader", &hud);
    fader.AddComponent<RectTransform>().Stretch();
    auto& faderImage = fader.AddComponent<Image>();
    faderImage.color = Color::Clear();
    // The fader covers the whole canvas even while transparent, so it would otherwise catch
    // presses meant for the controls below it.
    faderImage.RaycastTarget = false;
    gui.Fader = faderImage;
    return gui;
}

}  // namespace game
