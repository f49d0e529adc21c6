/*
 * Builds the sign-up panel and wires it to a MailingList component on the panel's root object. A
 * press on the button calls Subscribe on that component, and its success and error events then
 * switch the thank-you text on or off. The warning object is handed to the component instead,
 * which is left to control it. Listeners hold Ref handles and test them before use, so an event
 * that arrives after the panel is destroyed does nothing.
 */
#include "content/scenes/mailing_list_form.h"

#include <string>

#include "front_end/mailing_list.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

namespace {

constexpr Vec2 Size{300, 118};

Object& Box(Engine& engine, const char* name, Object& parent, Vec2 position, Vec2 size, Color colour) {
    Object& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    auto& image = o.AddComponent<Image>();
    image.color = colour;
    image.RaycastTarget = false;
    return o;
}

Text& Line(Engine& engine, Object& parent, const std::string& text, float size, TextAnchor alignment, Vec2 position,
           Vec2 extent, Color colour = Color::White()) {
    Object& o = engine.CreateObject("Text", &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.AnchoredPosition = position;
    rect.SizeDelta = extent;
    auto& t = o.AddComponent<Text>();
    t.SetText(text);
    t.FontSize = size;
    t.Alignment = alignment;
    t.color = colour;
    return t;
}

}  // namespace

MailingList& AddMailingListForm(Engine& engine, Object& parent, Vec2 position, Vec2 anchor) {
    Object& form = Box(engine, "MailingList", parent, position, Size, Color{0.1f, 0.09f, 0.18f, 0.85f});
    auto* rect = form.GetComponent<RectTransform>();
    // Box has already set the position; changing the anchor and pivot afterwards makes that same
    // offset count from the chosen point of the parent. An anchor of {1, 0} therefore ties the
    // panel's lower right corner to the parent's.
    rect->AnchorMin = rect->AnchorMax = rect->Pivot = anchor;
    Line(engine, form, "News of Dez by e-mail", 15, TextAnchor::MiddleCenter, {0, 40}, {280, 24});

    Object& field = Box(engine, "Address", form, {-40, 4}, {200, 30}, Color{0.95f, 0.95f, 0.95f, 1});
    // Box turns pointer input off for every rectangle it makes. The field needs it back on to be
    // clicked, and so does the button's face below.
    field.GetComponent<Image>()->RaycastTarget = true;
    Text& typed = Line(engine, field, "", 14, TextAnchor::MiddleLeft, {0, 0}, {188, 30}, Color::Black());
    // The hint has the same place, extent and alignment as the typed text, so one takes the
    // other's place without a shift.
    Text& hint = Line(engine, field, "you@example.com", 14, TextAnchor::MiddleLeft, {0, 0}, {188, 30},
                      Color{0.5f, 0.5f, 0.5f, 1});
    auto& input = field.AddComponent<InputField>();
    input.TextComponent = Ref<Text>(typed);
    input.Placeholder = Ref<Graphic>(hint);
    input.CharacterLimit = 254;

    auto& list = form.AddComponent<MailingList>();
    Object& button = Box(engine, "Sign up", form, {106, 4}, {76, 30}, Color{0.25f, 0.45f, 0.85f, 1});
    Image& face = *button.GetComponent<Image>();
    face.RaycastTarget = true;
    Line(engine, button, "Sign up", 14, TextAnchor::MiddleCenter, {0, 0}, {76, 30}).Bold = true;
    auto& press = button.AddComponent<Button>();
    press.TargetGraphic = Ref<Graphic>(face);
    // The handle is captured by value, since the local reference is gone once this function
    // returns.
    press.onClick.AddListener([ref = Ref<MailingList>(list)] {
        if (MailingList* l = ref.Get()) l->Subscribe();
    });

    // The warning and the thank-you share one spot at y -36, so they would overlap if both were
    // shown. Both start switched off.
    Text& warning = Line(engine, form, "That did not work: check the address and try again.", 12,
                         TextAnchor::MiddleCenter, {0, -36}, {290, 22}, Color{1, 0.45f, 0.4f, 1});
    warning.GetObject().SetActive(false);
    list.Warning = warning.GetObject();
    Text& thanks = Line(engine, form, "Thank you! You are on the list.", 12, TextAnchor::MiddleCenter, {0, -36},
                        {290, 22}, Color{0.6f, 1, 0.6f, 1});
    thanks.GetObject().SetActive(false);
    list._subscribeSuccess.AddListener([ref = Ref<Object>(thanks.GetObject())] {
        if (Object* o = ref.Get()) o->SetActive(true);
    });
    // A failure after an earlier success must take the old thank-you away, or it would stand under
    // the new warning.
    list._subscribeError.AddListener([ref = Ref<Object>(thanks.GetObject())] {
        if (Object* o = ref.Get()) o->SetActive(false);
    });
    return list;
}

}  // namespace game
