#pragma once
// A one-line text entry. A click focuses it and asks the platform for text input (which
// brings up an on-screen keyboard or an IME); committed text is appended, text still
// being composed is only shown, Backspace removes the last character (never bytes of
// one), Return or Escape ends the edit. onValueChanged fires only on a real change.
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Text;
class Graphic;

class InputField : public Selectable {
public:
    Ref<Text> TextComponent;  // shows the text (and the composition)
    Ref<Graphic> Placeholder; // shown while the text is empty
    int CharacterLimit = 0;   // characters, not bytes; 0: none
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return _focused; }
    const std::string& Composition() const { return _composition; }

    void ActivateInputField();
    void DeactivateInputField();

    // From the UI system while focused.
    void InsertText(std::string_view utf8);
    void SetComposition(std::string_view utf8);
    void HandleKey(std::string_view keyName);

    void Awake() override;
    void OnPointerClick(const PointerEventData&) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnDisable() override { DeactivateInputField(); }

private:
    void Show();
    std::string Limited(std::string text) const;
    std::string _text;
    std::string _composition;
    bool _focused = false;
};

}  // namespace platform
