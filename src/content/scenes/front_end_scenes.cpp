// The front end's scenes: the title screen, the main menu with its panels, and the level
// selector. Canvas units are those of a 960 x 540 screen; everything hangs from the centre
// or an edge, so 16:9 and 4:3 screens both show it whole.
#include "content/scenes/front_end_scenes.h"

#include <functional>
#include <string>

#include "content/scenes/mailing_list_form.h"
#include "content/sounds/sound_bank.h"
#include "front_end/level_selector.h"
#include "front_end/menu_controller.h"
#include "front_end/settings_controller.h"
#include "front_end/slot_menu.h"
#include "front_end/start_screen.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/level_manager.h"
#include "game/level/world_levels.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_sheet.h"
#include "platform/services/app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animation.h"
#include "platform/ui/virtual_button.h"
#include "player/joystick_manager.h"

namespace game {

using namespace platform;

namespace {

// Anchors are fractions of the parent, with (0, 0) at its bottom left and (1, 1) at its top right.
constexpr Vec2 Centre{0.5f, 0.5f}, BottomRight{1, 0}, TopRight{1, 1}, Bottom{0.5f, 0}, Top{0.5f, 1};
const Color Ink{0.07f, 0.06f, 0.12f, 1};
const Color PanelColour{0.13f, 0.12f, 0.22f, 0.97f};
const Color ButtonColour{0.25f, 0.45f, 0.85f, 1};
const Color Gold{1, 0.85f, 0.3f, 1};

// Builds the UI of one scene: rectangles placed from an anchor, boxes, labels and buttons.
struct UiBuilder {
    Engine& engine;

    // One point serves as both anchors and as the pivot, so the position is the offset from that
    // point of the parent to the same point of the rectangle. With BottomRight and (-12, 12), the
    // rectangle's bottom right corner sits 12 units in from the parent's right edge and 12 up from
    // its lower edge.
    Object& Rect(const char* name, Object& parent, Vec2 position, Vec2 size, Vec2 anchor = Centre) const {
        Object& o = engine.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.AnchorMin = rt.AnchorMax = rt.Pivot = anchor;
        rt.AnchoredPosition = position;
        rt.SizeDelta = size;
        return o;
    }
    Object& Fill(const char* name, Object& parent) const {
        Object& o = engine.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Stretch();
        return o;
    }
    // Boxes ignore the pointer by default, so decoration never swallows a click meant for
    // something beneath it. Callers whose box must be hit, or must block what lies behind it,
    // switch RaycastTarget back on.
    Image& Box(const char* name, Object& parent, Vec2 position, Vec2 size, Color colour, Vec2 anchor = Centre) const {
        auto& image = Rect(name, parent, position, size, anchor).AddComponent<Image>();
        image.color = colour;
        image.RaycastTarget = false;
        return image;
    }
    // A missing sheet and a missing frame end the same way: the sprite stays unset, a line goes to
    // the log, and the caller still gets a usable image of the right size. A scene therefore
    // builds even when its art is absent.
    Image& Picture(Object& parent, std::string_view sheet, std::string_view frame, Vec2 position, Vec2 size) const {
        Image& image = Box("Picture", parent, position, size, Color::White());
        if (SpriteSheetPtr found = SpriteSheets::Of(engine).Find(sheet)) image.Sprite = found->Find(frame);
        if (!image.Sprite) engine.GetLog().Info("Warning: " + std::string(sheet) + "/" + std::string(frame) + " not found!");
        return image;
    }
    // Labels start bold; callers that want small print clear the flag on the returned text.
    Text& Label(Object& parent, Vec2 position, Vec2 size, const std::string& text, float fontSize,
                TextAnchor alignment = TextAnchor::MiddleCenter, Vec2 anchor = Centre) const {
        auto& label = Rect("Label", parent, position, size, anchor).AddComponent<Text>();
        label.SetText(text);
        label.FontSize = fontSize;
        label.Bold = true;
        label.Alignment = alignment;
        return label;
    }
    // A box with a centred label that runs `pressed` when clicked or tapped.
    Button& Press(const char* name, Object& parent, Vec2 position, Vec2 size, const std::string& text,
                  std::function<void()> pressed, Vec2 anchor = Centre, Color colour = ButtonColour) const {
        Image& box = Box(name, parent, position, size, colour, anchor);
        box.RaycastTarget = true;
        // The font follows the button's height: 46 gives size 20, while 36, and 40 itself, give
        // 16. Callers that need another size change it on the label afterwards, as the menu bar
        // does.
        Text& label = Label(box.GetObject(), {0, 0}, size, text, size.y > 40 ? 20 : 16);
        // Stretching replaces the fixed size just given, so the label keeps to the box if the box
        // is resized.
        label.GetObject().GetComponent<RectTransform>()->Stretch();
        auto& button = box.GetObject().AddComponent<Button>();
        button.TargetGraphic = Ref<Graphic>(box);
        button.onClick.AddListener(std::move(pressed));
        return button;
    }
    // A screen-wide root camera, needed for the aspect ratio the menus log.
    void Camera() const {
        Object& camera = engine.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddComponent<platform::Camera>();
    }
    Object& Canvas(const char* name, int sortOrder) const {
        Object& root = engine.CreateObject(name);
        auto& canvas = root.AddComponent<platform::Canvas>();
        // A match of 1 scales by height alone, so the canvas stays 540 units high and only its
        // width varies: 960 on a 16:9 screen, 720 on a 4:3 one. Content placed from the centre
        // should therefore stay within 360 units either side to show on both.
        canvas.MatchWidthOrHeight = 1;
        canvas.SortOrder = sortOrder;
        return root;
    }
    // The logo: three letters over a strip of glow.
    void Logo(Object& parent, Vec2 position, float letter) const {
        // Letters are spaced at 1.05 times their size, with the middle one on the given position.
        // A letter of 120 at x = 0 puts the centres at -126, 0 and 126, which leaves gaps of 6.
        const char* frames[] = {"logo_d", "logo_e", "logo_z"};
        for (int i = 0; i < 3; ++i)
            Picture(parent, "menu", frames[i], {position.x + (static_cast<float>(i) - 1) * letter * 1.05f, position.y},
                    {letter, letter});
    }
};

// The HUD of a menu scene: only its fader (and the empty group the HUD calls hides).
GUIManager& AddMenuHud(const UiBuilder& ui, bool startBlack) {
    // Sort order 10 puts this canvas above the menu canvases, which use 0, so the fader covers the
    // whole menu.
    Object& hud = ui.Canvas("HUD", 10);
    auto& gui = hud.AddComponent<GUIManager>();
    gui.HUD = ui.Fill("Gauges", hud);
    Object& fader = ui.Fill("Fader", hud);
    auto& image = fader.AddComponent<Image>();
    image.color = startBlack ? Color::Black() : Color::Clear();
    // The fader spans the screen even while it is clear; if it took the pointer, no button below
    // it could be pressed.
    image.RaycastTarget = false;
    gui.Fader = image;
    return gui;
}

// A sub-menu: a screen-wide panel that fades and grows in, fades out and switches itself
// off. The controller sets its pivot (where it grows from) before each clip.
Object& AddPanel(const UiBuilder& ui, const char* name, Object& parent) {
    Object& panel = ui.Fill(name, parent);
    panel.AddComponent<CanvasGroup>();
    auto& clips = panel.AddComponent<UiAnimation>();
    // Here the opacity runs from 0 to 1 while the size grows from 0.85 to 1; the closing clip runs
    // both the other way and is slightly shorter.
    clips.AddClip(UiClip::Fade("Fade In", 0, 1, 0.25f, 0.85f, 1));
    clips.AddClip(UiClip::Fade("Fade out", 1, 0, 0.2f, 1, 0.85f));
    // Switching off waits for the end of the closing clip, because an inactive panel could not
    // show its fade. The name is compared as text, capitals included, so it must match the clip
    // added above; the end of the opening clip is ignored. The listener holds a Ref and tests it,
    // in case the panel is gone by then.
    clips.onClipEnd.AddListener([self = Ref<Object>(panel)](const std::string& clip) {
        if (clip == "Fade out")
            if (Object* shown = self.Get()) shown->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

using MenuOp = void (MenuController::*)();
// Turns a menu method into a callback for a button or an event list. The Ref is copied into the
// closure and looked up at each press, so a callback that outlives the controller does nothing
// instead of calling into a dead object. Only methods without arguments or a result fit MenuOp.
std::function<void()> Call(const Ref<MenuController>& menu, MenuOp op) {
    return [menu, op] {
        if (MenuController* m = menu.Get()) (m->*op)();
    };
}

// A highlight list of entries in a box, each entry a button; returns the list.
ModeMenu& AddListPanel(const UiBuilder& ui, Object& panel, const std::string& title,
                       const std::vector<std::pair<std::string, std::function<void()>>>& entries,
                       std::function<void()> back) {
    // The box grows by 60 units an entry: one entry gives 190, three give 310. The 130 on top
    // leaves room for the title above the rows and the back button below them.
    const float height = 130 + 60 * static_cast<float>(entries.size());
    Image& box = ui.Box("Box", panel, {0, 0}, {420, height}, PanelColour);
    // The box itself takes the pointer, so a click between two entries does not fall through to
    // the menu behind the panel.
    box.RaycastTarget = true;
    ui.Label(box.GetObject(), {0, height / 2 - 32}, {400, 40}, title, 26);
    auto& list = panel.AddComponent<ModeMenu>();
    // Made before the entries, so it lies behind them in sibling order. At 312 by 56 against their
    // 300 by 46 it shows as a rim around the chosen one.
    Object& selector = ui.Rect("Selector", box.GetObject(), {0, 0}, {312, 56});
    auto& ring = selector.AddComponent<Image>();
    ring.color = {1, 0.85f, 0.2f, 0.45f};
    ring.RaycastTarget = false;
    list.Selector = selector;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With three entries the height is 310, so the rows sit at 65, 5 and -55 and the back
        // button at -125.
        const float y = height / 2 - 90 - 60 * static_cast<float>(i);
        Button& entry = ui.Press(entries[i].first.c_str(), box.GetObject(), {0, y}, {300, 46}, entries[i].first,
                                 entries[i].second);
        // Images go in the order of the entries, so an index into this list is also the index of
        // the entry.
        list.Button.push_back(Ref<Image>(*entry.GetObject().GetComponent<Image>()));
    }
    ui.Press("Back", box.GetObject(), {0, -height / 2 + 30}, {160, 36}, "BACK", std::move(back), Centre,
             {0.4f, 0.38f, 0.5f, 1});
    // Comes last, when the selector and the images of all entries are already in the list.
    list.HighlightSlot();
    return list;
}

// --- the main menu's panels ---------------------------------------------------------------

SlotMenu& AddSlotPanel(const UiBuilder& ui, Object& panel, const Ref<MenuController>& menu, const SoundClip& warn) {
    Image& box = ui.Box("Box", panel, {0, 0}, {560, 400}, PanelColour);
    box.RaycastTarget = true;
    ui.Label(box.GetObject(), {0, 164}, {500, 40}, "CHOOSE A SLOT", 26);
    auto& slots = panel.AddComponent<SlotMenu>();
    slots.WarnSfx = warn;
    Object& selector = ui.Rect("Selector", box.GetObject(), {0, 0}, {492, 82});
    auto& ring = selector.AddComponent<Image>();
    ring.color = {1, 0.85f, 0.2f, 0.45f};
    ring.RaycastTarget = false;
    slots.Selector = selector;
    // One pick method per slot, in slot order. The loop runs to SlotCount and reads this array by
    // the same index, so a larger SlotCount needs more entries here.
    const MenuOp picks[] = {&MenuController::selectSlotA, &MenuController::selectSlotB, &MenuController::selectSlotC};
    for (int i = 0; i < SlotMenu::SlotCount; ++i) {
        // The rows sit at 90, 4 and -82; a pitch of 86 for rows 72 high leaves 14 units between
        // them.
        const float y = 90 - 86 * static_cast<float>(i);
        Ref<SlotMenu> list(slots);
        // The button's own label is left empty, since the row gets separate name and description
        // labels below. A click moves the highlight to this row first and only then picks it, so
        // the highlight already agrees with the choice when the controller acts.
        Button& row = ui.Press("Slot", box.GetObject(), {0, y}, {480, 72}, "",
                               [list, i, pick = Call(menu, picks[i])] {
                                   if (SlotMenu* s = list.Get()) s->HighlightSlotByIndex(i);
                                   pick();
                               });
        Object& rowObject = row.GetObject();
        // Button, Name and Description are parallel lists: each pass adds one element to each, so
        // the same index means the same slot in all three.
        slots.Button.push_back(Ref<Image>(*rowObject.GetComponent<Image>()));
        ui.Picture(rowObject, "menu", "arrow_right", {-212, 0}, {32, 32});
        slots.Name.push_back(Ref<Text>(ui.Label(rowObject, {-100, 0}, {160, 40}, "Slot", 22, TextAnchor::MiddleLeft)));
        Text& description = ui.Label(rowObject, {90, 0}, {240, 40}, "empty", 20, TextAnchor::MiddleRight);
        description.color = Gold;
        slots.Description.push_back(Ref<Text>(description));
    }
    ui.Press("Back", box.GetObject(), {0, -168}, {160, 36}, "BACK", Call(menu, &MenuController::slotMenuClose), Centre,
             {0.4f, 0.38f, 0.5f, 1});

    // The overwrite prompt covers the rows until it is answered.
    Image& warning = ui.Box("Warning", box.GetObject(), {0, 0}, {540, 380}, {0.3f, 0.08f, 0.12f, 0.98f});
    // Added after the rows and the back button, the prompt lies above them, and by taking the
    // pointer it keeps them from being clicked while it is open. At 540 by 380 it leaves a rim of
    // 10 units of the 560 by 400 box.
    warning.RaycastTarget = true;
    ui.Label(warning.GetObject(), {0, 80}, {500, 90}, "THIS SLOT HOLDS A GAME.\nSTART OVER AND ERASE IT?", 24);
    ui.Press("Yes", warning.GetObject(), {-100, -40}, {160, 50}, "ERASE", Call(menu, &MenuController::startGame), Centre,
             {0.85f, 0.3f, 0.3f, 1});
    ui.Press("No", warning.GetObject(), {100, -40}, {160, 50}, "KEEP", Call(menu, &MenuController::hideWarning));
    Text& keys = ui.Label(warning.GetObject(), {0, -130}, {500, 30}, "Select erases, Back keeps it", 15);
    keys.Bold = false;
    slots.Warning = warning.GetObject();
    warning.GetObject().SetActive(false);
    slots.HighlightSlot();
    return slots;
}

// Carries the box and the height of an option row from OptionRow to the code that adds the
// control, so label and control share one line.
struct Row {
    Object& box;
    float y;
};

// Rows run downwards 48 units apart from 120, so index 2 lies at 24. The label covers x from -220
// to -20, which leaves the right half for the control.
Row OptionRow(const UiBuilder& ui, Object& box, int index, const char* label) {
    const float y = 120 - 48 * static_cast<float>(index);
    ui.Label(box, {-120, y}, {200, 36}, label, 18, TextAnchor::MiddleLeft);
    return {box, y};
}

// The options go in before the value, since the value is an index into them. It is set without
// notifying, so building the panel does not count as the player changing a setting, and the
// caption is then refreshed by hand. An empty list is accepted: the resolution row passes one.
Dropdown& AddDropdown(const UiBuilder& ui, Row row, const std::vector<std::string>& labels, int value) {
    Image& field = ui.Box("Dropdown", row.box, {110, row.y}, {240, 36}, {0.92f, 0.92f, 0.96f, 1});
    field.RaycastTarget = true;
    Text& caption = ui.Label(field.GetObject(), {0, 0}, {228, 36}, "", 15);
    caption.color = Ink;
    auto& drop = field.GetObject().AddComponent<Dropdown>();
    drop.CaptionText = Ref<Text>(caption);
    drop.TargetGraphic = Ref<Graphic>(field);
    drop.AddOptions(labels);
    drop.SetValueWithoutNotify(value);
    drop.RefreshShownValue();
    return drop;
}

// Builds the option controls and hands each one to the SettingsController on the same panel. That
// component works through these references, so a new option needs both a row here and a field
// there.
void AddOptionsPanel(const UiBuilder& ui, Object& panel, const Ref<MenuController>& menu) {
    Image& box = ui.Box("Box", panel, {0, 0}, {520, 440}, PanelColour);
    box.RaycastTarget = true;
    Object& b = box.GetObject();
    ui.Label(b, {0, 180}, {480, 40}, "OPTIONS", 26);
    auto& settings = panel.AddComponent<SettingsController>();

    Row full = OptionRow(ui, b, 0, "FULL SCREEN");
    Image& check = ui.Box("Toggle", b, {10, full.y}, {36, 36}, {0.92f, 0.92f, 0.96f, 1});
    check.RaycastTarget = true;
    Image& mark = ui.Box("Checkmark", check.GetObject(), {0, 0}, {22, 22}, ButtonColour);
    auto& toggle = check.GetObject().AddComponent<Toggle>();
    toggle.Checkmark = Ref<Graphic>(mark);
    toggle.TargetGraphic = Ref<Graphic>(check);
    settings.fullscreenToggle = toggle;

    settings.resolutionDrop = AddDropdown(ui, OptionRow(ui, b, 1, "RESOLUTION"), {}, 0);
    settings.textQualityDrop = AddDropdown(ui, OptionRow(ui, b, 2, "TEXTURES"), {"Full", "Half", "Quarter"}, 0);
    settings.antialiasingDrop = AddDropdown(ui, OptionRow(ui, b, 3, "ANTI-ALIASING"), {"Off", "2x", "4x", "8x"}, 0);
    settings.vSyncDrop = AddDropdown(ui, OptionRow(ui, b, 4, "V-SYNC"), {"Off", "Every frame", "Every second frame"}, 1);

    Row volume = OptionRow(ui, b, 5, "VOLUME");
    Image& track = ui.Box("Volume", b, {110, volume.y}, {240, 14}, {0.3f, 0.3f, 0.4f, 1});
    track.RaycastTarget = true;
    // The fill is pinned to the track's left edge at full height and has no width of its own; the
    // width comes from the slider, which gets this rectangle as its FillRect.
    Object& fill = ui.Rect("Fill", track.GetObject(), {0, 0}, {0, 0}, {0, 0});
    auto& fillRect = *fill.GetComponent<RectTransform>();
    fillRect.AnchorMax = {0, 1};
    fill.AddComponent<Image>().color = Gold;
    fill.GetComponent<Image>()->RaycastTarget = false;
    Image& handle = ui.Box("Handle", track.GetObject(), {0, 0}, {16, 28}, Color::White(), {0, 0.5f});
    // Rect made the pivot equal to the left-middle anchor, which would hang the 16-unit knob to
    // the right of its value. A central pivot puts the middle of the knob on the value.
    handle.GetObject().GetComponent<RectTransform>()->Pivot = Centre;
    auto& slider = track.GetObject().AddComponent<Slider>();
    slider.FillRect = Ref<RectTransform>(fillRect);
    slider.HandleRect = Ref<RectTransform>(*handle.GetObject().GetComponent<RectTransform>());
    slider.SetValueWithoutNotify(1);
    settings.volume = slider;

    // The action is empty because Press needs one; the button itself is handed to the settings
    // controller as its save button.
    settings.saveButton = ui.Press("Save", b, {-90, -170}, {160, 44}, "SAVE", [] {});
    ui.Press("Back", b, {90, -170}, {160, 44}, "BACK", Call(menu, &MenuController::closeOptions), Centre,
             {0.4f, 0.38f, 0.5f, 1});
    Text& notice = ui.Label(b, {0, -124}, {480, 28}, "The settings could not be saved", 16);
    notice.color = {1, 0.45f, 0.45f, 1};
    settings.saveNotice = notice;
    notice.GetObject().SetActive(false);
}

void AddExitPanel(const UiBuilder& ui, Object& panel, const Ref<MenuController>& menu) {
    Image& box = ui.Box("Box", panel, {0, 0}, {420, 200}, PanelColour);
    box.RaycastTarget = true;
    ui.Label(box.GetObject(), {0, 50}, {400, 40}, "QUIT DEZ?", 26);
    ui.Press("Yes", box.GetObject(), {-90, -30}, {150, 46}, "QUIT", Call(menu, &MenuController::exitGame), Centre,
             {0.85f, 0.3f, 0.3f, 1});
    ui.Press("No", box.GetObject(), {90, -30}, {150, 46}, "STAY", Call(menu, &MenuController::exitMenuClose));
}

// The menu bar: an arrow each side of the entry's label; the label picks the entry.
void AddMenuBar(const UiBuilder& ui, Object& canvas, MenuController& controller, const Ref<MenuController>& menu) {
    Object& bar = ui.Rect("MenuBar", canvas, {0, -150}, {520, 70});
    controller.menuBar = bar;
    Button& label = ui.Press("Entry", bar, {0, 0}, {300, 60}, "", Call(menu, &MenuController::pressEnter));
    // The bar shows one entry at a time in this single label, so the controller keeps a reference
    // to it for changing the wording. Press gave it size 20 for its height of 60, which the next
    // line raises.
    controller.menuText = Ref<Text>(*label.GetObject().GetComponentInChildren<Text>());
    controller.menuText->FontSize = 26;

    // Both arrows share this controller definition, but each has its own Animator. It holds just a
    // Click flag and an Idle state; the visible movement comes from the UiAnimation clip added to
    // each arrow.
    auto clicks = std::make_shared<AnimatorController>("MenuArrow");
    clicks->AddParameter("Click", AnimatorParameterType::Bool);
    clicks->AddState("Idle", 1);
    const std::pair<const char*, MenuOp> arrows[] = {{"arrow_left", &MenuController::moveLeft},
                                                     {"arrow_right", &MenuController::moveRight}};
    for (int side = 0; side < 2; ++side) {
        Image& arrow = ui.Picture(bar, "menu", arrows[side].first, {side == 0 ? -210.0f : 210.0f, 0}, {56, 56});
        arrow.RaycastTarget = true;
        Object& o = arrow.GetObject();
        o.AddComponent<Animator>().SetController(clicks);
        auto& end = o.AddComponent<Arrow>();
        auto& pop = o.AddComponent<UiAnimation>();
        // The opacity stays at 1 throughout, so only the size changes: the arrow jumps to 1.25 and
        // shrinks back to 1.
        pop.AddClip(UiClip::Fade("Click", 1, 1, 0.15f, 1.25f, 1));
        pop.onClipEnd.AddListener([a = Ref<Arrow>(end)](const std::string&) {
            if (Arrow* shown = a.Get()) shown->animEnd();
        });
        auto& button = o.AddComponent<Button>();
        // Both components were added to this object above, so the lookups need no test of their
        // own once the object is known to exist. The move stands outside that test: it goes to the
        // menu controller even if the arrow itself is gone.
        button.onClick.AddListener([move = Call(menu, arrows[side].second), self = Ref<Object>(o)] {
            if (Object* shown = self.Get()) {
                shown->GetComponent<Animator>()->SetBool("Click", true);
                shown->GetComponent<UiAnimation>()->Play("Click");
            }
            move();
        });
        (side == 0 ? controller.ArrowL : controller.ArrowR) = arrow;
    }
}

}  // namespace

// --- the scenes ---------------------------------------------------------------------------

void BuildStartScreen(Engine& engine) {
    UiBuilder ui{engine};
    ui.Camera();
    JoystickManager::Instance(engine);
    Object& canvas = ui.Canvas("Title", 0);
    // Far larger than the 540-unit height of the canvas, so no edge shows on very wide screens
    // either; 4000 units would cover a screen more than seven times as wide as it is high.
    ui.Box("Backdrop", canvas, {0, 0}, {4000, 1200}, Ink);
    ui.Logo(canvas, {0, 110}, 120);
    ui.Picture(canvas, "characters", "dez_idle_0", {-90, -70}, {96, 96});
    ui.Picture(canvas, "characters", "rorez_idle_0", {90, -70}, {96, 96});
    Text& prompt = ui.Label(canvas, {0, 60}, {600, 40}, "TAP OR PRESS JUMP", 24, TextAnchor::MiddleCenter, Bottom);
    prompt.color = Gold;
    Text& version = ui.Label(canvas, {-12, 12}, {200, 24}, App::VersionText(), 14, TextAnchor::LowerRight, BottomRight);
    version.Bold = false;
    // The whole screen is the title's touch button.
    Object& tap = ui.Fill("JumpButton", canvas);
    // Fully transparent, yet still there as the surface a touch can hit. It is the last child of
    // the canvas, so it lies over the logo, the pictures and the labels.
    tap.AddComponent<Image>().color = Color::Clear();
    tap.AddComponent<VirtualButton>().ButtonName = "Jump";

    // This scene starts under a black fader, unlike the level selector, whose fader starts clear.
    AddMenuHud(ui, true);
    Object& title = engine.CreateObject("StartScreen");
    title.AddComponent<StartScreenKeys>();
    // The name must match the one RegisterFrontEndScenes gives the main menu.
    title.AddComponent<StartScreen>().FirstLevel = "MainMenu";
}

void BuildMainMenu(Engine& engine) {
    UiBuilder ui{engine};
    ui.Camera();
    JoystickManager::Instance(engine);
    SoundBank& sounds = SoundBank::Of(engine);

    Object& managers = engine.CreateObject("MenuController");
    managers.AddComponent<AudioSource>();
    auto& controller = managers.AddComponent<MenuController>();
    // The callbacks built below hold copies of this Ref and not a plain pointer, which is what
    // lets Call notice that the controller is gone.
    Ref<MenuController> menu(controller);
    controller.Select = sounds.Clip("menu_select");
    // The scene lists four entries; the controller keeps the first two.
    controller.options = {"NEW GAME", "CONTINUE", "OPTIONS", "EXIT"};
    // Matched to the options by position: the first callback belongs to NEW GAME, the second to
    // CONTINUE. Reordering one list without the other would make a label run the wrong action.
    controller.Events = {Call(menu, &MenuController::newGame), Call(menu, &MenuController::selectScene),
                         Call(menu, &MenuController::openOptions), Call(menu, &MenuController::exitMenuOpen)};

    Object& canvas = ui.Canvas("Menu", 0);
    ui.Box("Backdrop", canvas, {0, 0}, {4000, 1200}, Ink);
    ui.Logo(canvas, {0, 130}, 110);
    ui.Picture(canvas, "characters", "dez_idle_0", {-300, -20}, {112, 112});
    ui.Picture(canvas, "characters", "rorez_idle_0", {300, -20}, {112, 112});
    AddMenuBar(ui, canvas, controller, menu);
    Text& keys = ui.Label(canvas, {0, 40}, {700, 26}, "Left / Right choose   Enter selects   Esc goes back", 15,
                          TextAnchor::MiddleCenter, Bottom);
    keys.Bold = false;
    Text& version = ui.Label(canvas, {-12, 12}, {200, 24}, "", 14, TextAnchor::LowerRight, BottomRight);
    version.Bold = false;
    controller.version = version;

    // Pointer and touch reach the rest of the menu from the top right corner.
    const std::pair<const char*, MenuOp> corner[] = {{"OPTIONS", &MenuController::openOptions},
                                                     {"MISSIONS", &MenuController::openMissions},
                                                     {"LEADERS", &MenuController::openLeaderboardMenu},
                                                     {"EXIT", &MenuController::exitMenuOpen}};
    // Measured from the top right corner, so negative values lead into the screen: the buttons sit
    // at -16, -60, -104 and -148, with 8 units between them.
    for (int i = 0; i < 4; ++i)
        ui.Press(corner[i].first, canvas, {-16, -16 - 44 * static_cast<float>(i)}, {150, 36}, corner[i].first,
                 Call(menu, corner[i].second), TopRight, {0.3f, 0.3f, 0.45f, 1});
    // The mailing-list sign-up, low on the left under Dez.
    AddMailingListForm(engine, canvas, {16, 64}, {0, 0});

    // Sibling order matters here. The overlay comes after the logo, the bar and the corner
    // buttons, so it covers them, but before the panels, which are therefore drawn on top of it.
    // It starts out opaque black.
    Object& overlay = ui.Fill("Fade", canvas);
    auto& dark = overlay.AddComponent<Image>();
    dark.color = Color::Black();
    controller.Fade = dark;

    // Panels are created closed and are filled afterwards; the controller gets the reference it
    // needs to open them. Later panels lie above earlier ones, which puts the slot menu on top.
    controller.exitMenu = AddPanel(ui, "ExitMenu", canvas);
    AddExitPanel(ui, *controller.exitMenu, menu);
    controller.optionsMenu = AddPanel(ui, "OptionsMenu", canvas);
    AddOptionsPanel(ui, *controller.optionsMenu, menu);

    Object& missions = AddPanel(ui, "MissionsMenu", canvas);
    controller.missionsMenu = AddListPanel(ui, missions, "MISSIONS",
                                           {{"CLASSIC", Call(menu, &MenuController::selectClassicMissions)}},
                                           [close = Call(menu, &MenuController::missionsClose),
                                            home = Call(menu, &MenuController::initiate)] {
                                               close();
                                               home();  // back to the menu bar, whatever came before
                                           });
    Object& modes = AddPanel(ui, "ModeMenu", canvas);
    controller.modeMenu = AddListPanel(ui, modes, "MODE",
                                       {{"CASUAL", Call(menu, &MenuController::selectCasualMode)},
                                        {"ROGUE", Call(menu, &MenuController::selectRogueMode)},
                                        {"SUPER ROGUE", Call(menu, &MenuController::selectSuperRogueMode)}},
                                       Call(menu, &MenuController::modeMenuClose));
    Object& leaders = AddPanel(ui, "LeaderboardMenu", canvas);
    controller.leaderboardMenu = AddListPanel(ui, leaders, "LEADERBOARDS",
                                              {{"CASUAL", Call(menu, &MenuController::selectCasualLeaders)},
                                               {"ROGUE", Call(menu, &MenuController::selectRogueLeaders)},
                                               {"SUPER ROGUE", Call(menu, &MenuController::selectSuperRogueLeaders)}},
                                              Call(menu, &MenuController::leaderMenuClose));
    Object& slots = AddPanel(ui, "SlotMenu", canvas);
    controller.slotMenu = AddSlotPanel(ui, slots, menu, sounds.Clip("menu_warning"));
}

void BuildLevelSelector(Engine& engine) {
    UiBuilder ui{engine};
    ui.Camera();
    JoystickManager::Instance(engine);
    Object& managers = engine.CreateObject("GameManagers");
    managers.AddComponent<GameManager>();
    managers.AddComponent<LevelManager>().ShowCursor = true;
    // The fader starts clear, so the buttons can be seen as soon as the scene is built.
    AddMenuHud(ui, false);

    Object& canvas = ui.Canvas("Levels", 0);
    ui.Box("Backdrop", canvas, {0, 0}, {4000, 1200}, Ink);
    canvas.AddComponent<LevelSelectorGUI>();
    ui.Label(canvas, {0, -24}, {600, 36}, "LEVEL SELECTOR", 26, TextAnchor::MiddleCenter, Top);
    // One row per world, one button per level of it.
    for (int world = FirstWorld; world <= LastWorld; ++world) {
        // World 1 lies at 200 and world 2 at 164. The offset counts from 1 and not from
        // FirstWorld, so a different first world would shift the whole block.
        const float y = 200 - 36 * static_cast<float>(world - 1);
        ui.Label(canvas, {-400, y}, {100, 30}, "World " + std::to_string(world), 15, TextAnchor::MiddleLeft);
        const std::vector<int> levels = LevelsOfWorld(world);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The label counts levels from 1 while LevelIndex counts from 0, so the button "2-3"
            // carries world 2 and index 2.
            const std::string name = std::to_string(world) + "-" + std::to_string(i + 1);
            // Buttons are 62 wide and 70 apart, starting at x = -280. Seven fit in a row: the
            // seventh ends at 171, while an eighth would end at 241 and run into the column of
            // named scenes, which begins at 235.
            Object& o = ui.Rect("Level", canvas, {-280 + 70 * static_cast<float>(i), y}, {62, 30});
            auto& selector = o.AddComponent<LevelSelector>();
            selector.WorldNumber = world;
            selector.LevelIndex = static_cast<int>(i);
            // The selector sits on the outer rectangle and the button is a child of the same size.
            // The callback reaches the selector through a Ref, so each button keeps its own target
            // although they share the code.
            ui.Press(name.c_str(), o, {0, 0}, {62, 30}, name, [s = Ref<LevelSelector>(selector)] {
                if (LevelSelector* button = s.Get()) button->GoToLevel();
            });
        }
    }
    // Scenes by name, the restart and the way back.
    const char* named[] = {"StartScreen", "OpeningStory", "EndStory", "EndCredits", "Leaderboard"};
    // The bound must equal the number of names above. The buttons go down in steps of 44, from 200
    // to 24.
    for (int i = 0; i < 5; ++i) {
        Object& o = ui.Rect("Scene", canvas, {330, 200 - 44 * static_cast<float>(i)}, {190, 36});
        auto& selector = o.AddComponent<LevelSelector>();
        // These selectors name their scene directly, so world and level index are left at their
        // defaults.
        selector.NameOverride = named[i];
        ui.Press(named[i], o, {0, 0}, {190, 36}, named[i], [s = Ref<LevelSelector>(selector)] {
            if (LevelSelector* button = s.Get()) button->GoToLevel();
        });
    }
    Object& actions = ui.Rect("Actions", canvas, {330, -60}, {190, 36});
    // One selector serves both buttons below, since restarting and going back need no target level
    // to be set.
    auto& selector = actions.AddComponent<LevelSelector>();
    Ref<LevelSelector> s(selector);
    ui.Press("Restart", actions, {0, 0}, {190, 36}, "RESTART", [s] {
        if (LevelSelector* button = s.Get()) button->RestartLevel();
    });
    ui.Press("MainMenu", actions, {0, -44}, {190, 36}, "MAIN MENU", [s] {
        if (LevelSelector* button = s.Get()) button->BackToMainMenu();
    });
}

// Nothing is built here; each builder is only stored under its name. Those names are also used as
// plain text elsewhere, as in the title's FirstLevel and the selector's "StartScreen" button, so a
// renamed scene must be changed in those places too.
void RegisterFrontEndScenes(Engine& engine) {
    engine.RegisterScene("StartScreen", BuildStartScreen);
    engine.RegisterScene("MainMenu", BuildMainMenu);
    engine.RegisterScene("LevelSelector", BuildLevelSelector);
}

}  // namespace game
