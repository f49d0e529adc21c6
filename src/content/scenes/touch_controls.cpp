/*
 * Builds the two corner groups of on-screen controls and hands them to the GUIManager.
 * BuildTouchControls makes each group, then BuildPad and BuildButtons fill it with frames of one
 * sprite sheet through Piece. Steering goes through a single AxisTouchButton behind the whole pad,
 * while each action button has its own ButtonHandler. Both halves are built in full first and
 * switched off at the end.
 */
#include "content/scenes/touch_controls.h"

#include "game/hud/gui_manager.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/touch/axis_touch_button.h"
#include "player/touch/button_handler.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* Sheet = "touch";
constexpr float GroupSize = 240;  // canvas units of each corner group
const Color ArrowColor{1, 1, 1, 0.375f};
const Color ButtonColor{1, 1, 1, 0.5f};

// The anchor is a corner of the canvas and position leads from it to the group. "Analog" at {140,
// 130}, 240 units wide, spans x from 20 to 260.
Object& Group(Engine& engine, const char* name, Object& parent, Vec2 anchor, Vec2 position) {
    Object& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.AnchorMin = rect.AnchorMax = anchor;
    rect.AnchoredPosition = position;
    rect.SizeDelta = {GroupSize, GroupSize};
    return o;
}

Image& Piece(Engine& engine, const char* name, Object& parent, Vec2 position, Vec2 size, int frame, Color color,
             bool takesPointer) {
    Object& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    auto& image = o.AddComponent<Image>();
    image.Sprite = SpriteSheets::Of(engine).Sprite(Sheet, frame);
    image.color = color;
    image.RaycastTarget = takesPointer;
    return image;
}

void BuildPad(Engine& engine, Object& analog, GUIManager& gui) {
    // The pad takes the finger anywhere in its group; its zone and arrows only say where.
    Object& padObject = engine.CreateObject("Pad", &analog);
    padObject.AddComponent<RectTransform>().Stretch();
    // Invisible, but needed: the pieces below are made with takesPointer false, so without this
    // image the pad would have nothing for a finger to hit.
    auto& catcher = padObject.AddComponent<Image>();
    catcher.color = Color::Clear();
    auto& pad = padObject.AddComponent<AxisTouchButton>();
    gui.Pad = padObject;

    // The arrows end at the border of the group: 92 + 56 / 2 = 120, half of GroupSize. Change
    // these numbers together. Long and wide swap places for the up and down arrows.
    const float zone = 130, arrowLong = 56, arrowWide = 66, reach = 92;
    pad.PadZone = Piece(engine, "PadZone", padObject, {0, 0}, {zone, zone}, 0, ArrowColor, false).GetObject();
    pad.LeftArrow = Piece(engine, "LeftArrow", padObject, {-reach, 0}, {arrowLong, arrowWide}, 1, ArrowColor, false).GetObject();
    pad.RightArrow = Piece(engine, "RightArrow", padObject, {reach, 0}, {arrowLong, arrowWide}, 2, ArrowColor, false).GetObject();
    pad.UpArrow = Piece(engine, "UpArrow", padObject, {0, reach}, {arrowWide, arrowLong}, 3, ArrowColor, false).GetObject();
    pad.DownArrow = Piece(engine, "DownArrow", padObject, {0, -reach}, {arrowWide, arrowLong}, 4, ArrowColor, false).GetObject();
}

void BuildButtons(Engine& engine, Object& buttons) {
    struct Spec {
        const char* name;
        Vec2 position;
        float size;
        int frame;
    };
    // Jump under the right thumb, fire beside it, pickup and melee above them.
    const Spec specs[] = {
        {"Jump", {50, -44}, 88, 5},
        {"Fire", {-54, -50}, 76, 6},
        {"Pickup", {-50, 52}, 66, 7},
        {"Melee", {54, 50}, 70, 8},
    };
    for (const Spec& s : specs) {
        Image& image = Piece(engine, s.name, buttons, s.position, {s.size, s.size}, s.frame, ButtonColor, true);
        // The same name labels the object and tells the handler which button it reports, so
        // renaming an entry also changes the input it stands for.
        image.GetObject().AddComponent<ButtonHandler>().ButtonName = s.name;
    }
}

}  // namespace

void BuildTouchControls(Engine& engine, Object& canvas, GUIManager& gui) {
    Object& analog = Group(engine, "Analog", canvas, {0, 0}, {140, 130});
    gui.Analog = analog;
    // Sets gui.Pad, which is used below, so it has to come before the pad is switched off.
    BuildPad(engine, analog, gui);
    Object& buttons = Group(engine, "Buttons", canvas, {1, 0}, {-118, 104});
    gui.Buttons = buttons;
    BuildButtons(engine, buttons);
    // Shown by the controller assignment while no controller is connected.
    gui.Pad->SetActive(false);
    // Here the whole group is hidden, while on the left only the pad is and its group stays
    // active. Whoever shows the controls must switch on gui.Pad and gui.Buttons.
    buttons.SetActive(false);
}

}  // namespace game
