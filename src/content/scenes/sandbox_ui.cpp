// The sandbox's UI: a button, a slider and a text field on a canvas, each reporting what
// happens to it, so a replay can drive them and the trace shows it.
#include <cstdio>

#include "content/scenes/scenes.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using namespace platform;

// Canvas units are screen pixels at 960 x 540, y up.
Object& Place(Engine& engine, const char* name, Object& parent, Vec2 centre, Vec2 size) {
    // Both anchors sit on the parent's bottom left corner, so the position counts from there and
    // SizeDelta is the plain size. "Press" at {120, 440}, 160 wide, runs from x = 40 to 200.
    Object& o = engine.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.AnchorMin = rt.AnchorMax = {0, 0};
    rt.AnchoredPosition = centre;
    rt.SizeDelta = size;
    return o;
}

Text& Label(Engine& engine, Object& parent, const char* text, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Object& o = engine.CreateObject("Label", &parent);
    o.AddComponent<RectTransform>().Stretch();
    auto& t = o.AddComponent<Text>();
    t.SetText(text);
    t.FontSize = 18;
    t.Alignment = alignment;
    return t;
}

}  // namespace

void BuildSandboxUi(Engine& engine) {
    Object& root = engine.CreateObject("Sandbox UI");
    root.AddComponent<Canvas>().SortOrder = 1;
    // The listeners below run long after this function has returned. They may hold this reference
    // because it names the engine's log, not a local object.
    Log& log = engine.GetLog();

    Object& press = Place(engine, "Press", root, {120, 440}, {160, 44});
    press.AddComponent<Image>().color = {0.2f, 0.45f, 0.8f, 1};
    Label(engine, press, "Press");
    press.AddComponent<Button>().onClick.AddListener([&log] { log.Info("ui: button Press clicked"); });

    Object& track = Place(engine, "Volume", root, {480, 440}, {300, 16});
    track.AddComponent<Image>().color = {0.25f, 0.25f, 0.3f, 1};
    Object& fill = Place(engine, "Fill", track, {0, 0}, {0, 0});
    auto& fillRect = *fill.GetComponent<RectTransform>();
    // With the anchors at {0, 0} and {0, 1} the fill is as tall as the track and has no width of
    // its own. The pivot on the left edge makes it grow to the right as the slider drives it
    // through FillRect.
    fillRect.Pivot = {0, 0};
    fillRect.AnchorMax = {0, 1};
    fill.AddComponent<Image>().color = {0.9f, 0.7f, 0.2f, 1};
    // The fill lies over the track, which carries the Slider, so it must let the pointer through.
    fill.GetComponent<Image>()->RaycastTarget = false;
    auto& slider = track.AddComponent<Slider>();
    slider.FillRect = Ref<RectTransform>(fillRect);
    // Sets the start value without a change event, so the trace holds only changes made later.
    slider.SetValueWithoutNotify(0.5f);
    slider.onValueChanged.AddListener([&log](float v) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "ui: slider %.2f", static_cast<double>(v));
        log.Info(buf);
    });

    Object& field = Place(engine, "Name", root, {480, 380}, {300, 36});
    field.AddComponent<Image>().color = {0.95f, 0.95f, 0.95f, 1};
    // This text and the hint below fill the same rectangle with the same alignment. The field is
    // given both, one as its content and one as its placeholder.
    Text& shown = Label(engine, field, "", TextAnchor::MiddleLeft);
    shown.color = Color::Black();
    Text& hint = Label(engine, field, "Your name", TextAnchor::MiddleLeft);
    hint.color = {0.5f, 0.5f, 0.5f, 1};
    auto& input = field.AddComponent<InputField>();
    input.TextComponent = Ref<Text>(shown);
    input.Placeholder = Ref<Graphic>(hint);
    input.CharacterLimit = 24;
    input.onEndEdit.AddListener([&log](const std::string& text) { log.Info("ui: field '" + text + "'"); });
}

}  // namespace game
