#pragma once
// A text panel with a down arrow and a button prompt, faded in and out as a whole.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class DialogueBox : public platform::Component {
public:
    platform::Ref<platform::Image> TextPanel;
    platform::Ref<platform::Image> TextPanelArrowDown;
    platform::Ref<platform::Text> DialogueText;
    platform::Ref<platform::Object> ButtonA;

    virtual void ChangeText(const std::string& newText);
    virtual void ButtonActive(bool state);
    // Keeps both colours for the fades and shows the panel in them, still transparent.
    virtual void ChangeColor(platform::Color backgroundColor, platform::Color textColor);
    virtual void FadeIn(float duration);
    virtual void FadeOut(float duration);
    virtual void HideArrow();

private:
    platform::Color _backgroundColor = platform::Color::Black();
    platform::Color _textColor = platform::Color::White();
    platform::RoutineHandle _fades[3];  // panel, arrow, text

    void FadeTo(platform::Color panel, platform::Color text, float duration);
};

}  // namespace game
