/*
 * Shows a text panel whose parts fade together. ChangeColor stores the two colours and makes the
 * parts transparent; FadeIn then raises them to the stored colours and FadeOut lowers them again,
 * both through FadeTo. Call ChangeColor before FadeIn, or the black and white defaults are used.
 */
#include "game/chat/dialogue_box.h"

#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

// Only the alpha drops, so a fade between this and the full colour changes the opacity without a
// shift in hue.
Color Transparent(Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

void DialogueBox::ChangeText(const std::string& newText) {
    if (Text* text = DialogueText.Get()) text->SetText(newText);
}

void DialogueBox::ButtonActive(bool state) {
    if (Object* button = ButtonA.Get()) button->SetActive(state);
}

void DialogueBox::ChangeColor(Color backgroundColor, Color textColor) {
    _backgroundColor = backgroundColor;
    _textColor = textColor;
    if (Image* panel = TextPanel.Get()) panel->color = Transparent(backgroundColor);
    if (Image* arrow = TextPanelArrowDown.Get()) arrow->color = Transparent(backgroundColor);
    if (Text* text = DialogueText.Get()) text->color = Transparent(textColor);
}

void DialogueBox::FadeIn(float duration) { FadeTo(_backgroundColor, _textColor, duration); }

// The stored colours stay untouched, so a later FadeIn can bring the panel back.
void DialogueBox::FadeOut(float duration) {
    FadeTo(Transparent(_backgroundColor), Transparent(_textColor), duration);
}

// A new fade replaces the one running, so a quick fade out is not undone by a fade in
// still rising.
void DialogueBox::FadeTo(Color panel, Color text, float duration) {
    for (RoutineHandle& fade : _fades) StopRoutine(fade);
    // Each part has its own routine of the same length, and a part that isn't set is left out.
    if (TextPanel) _fades[0] = StartRoutine(BriskTools::FadeImage(TextPanel, duration, panel));
    if (TextPanelArrowDown) _fades[1] = StartRoutine(BriskTools::FadeImage(TextPanelArrowDown, duration, panel));
    if (DialogueText) _fades[2] = StartRoutine(BriskTools::FadeText(DialogueText, duration, text));
}

void DialogueBox::HideArrow() {
    if (Image* arrow = TextPanelArrowDown.Get()) arrow->SetEnabled(false);
}

}  // namespace game
