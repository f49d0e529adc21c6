/*
 * Holds committed UTF-8 text and, separately, the text still being composed; Show displays the two
 * joined. Clicks and selection lead to ActivateInputField, after which InsertText, SetComposition
 * and HandleKey take effect; without focus they are ignored. Edits go through SetText, which
 * applies the limit and raises the change event.
 */
#include "platform/ui/input_field.h"

#include "platform/core/engine.h"
#include "platform/input/input_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// In UTF-8, every byte of a character after its first has the top bits 10, so counting the other
// bytes counts characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}
}  // namespace

void InputField::Awake() { Show(); }

std::string InputField::Limited(std::string text) const {
    if (CharacterLimit <= 0) return text;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Cuts just before the first character too many. With a limit of 2, an "a", a two-byte
        // character and a "b" are cut at byte 3, keeping both characters whole.
        if (count++ == static_cast<std::size_t>(CharacterLimit)) return text.substr(0, i);
    }
    return text;
}

void InputField::SetText(std::string text) {
    text = Limited(std::move(text));
    if (text == _text) return;
    _text = std::move(text);
    Show();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = Limited(std::move(text));
    Show();
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    // Set before Select, because OnSelect calls this method again and must find the field already
    // focused.
    _focused = true;
    GetEngine().Service<UiSystem>().Select(this);
    GetEngine().Service<InputManager>().SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared first, so a nested call through OnDeselect returns at once and onEndEdit fires only
    // once per edit.
    _focused = false;
    _composition.clear();
    Show();
    Engine& engine = GetEngine();
    if (auto* input = engine.FindService<InputManager>()) input->SetTextInputActive(false);
    if (auto* ui = engine.FindService<UiSystem>(); ui && ui->Selected() == this) ui->Select(nullptr);
    onEndEdit.Invoke(_text);
}

void InputField::InsertText(std::string_view utf8) {
    if (!_focused || utf8.empty()) return;
    _composition.clear();
    if (CharacterLimit > 0 && CodePoints(_text) >= static_cast<std::size_t>(CharacterLimit)) {
        // The text is full and stays as it is, but the dropped composition must disappear from the
        // display.
        Show();
        return;
    }
    SetText(_text + std::string(utf8));
    Show();
}

void InputField::SetComposition(std::string_view utf8) {
    if (!_focused) return;
    _composition = std::string(utf8);
    Show();
}

void InputField::HandleKey(std::string_view key) {
    if (!_focused) return;
    if (key == "Backspace") {
        // While composing, the IME owns Backspace.
        if (!_composition.empty() || _text.empty()) return;
        // Steps back from the last byte to the one that starts the character.
        std::size_t end = _text.size() - 1;
        while (end > 0 && IsContinuation(_text[end])) --end;
        SetText(_text.substr(0, end));
    } else if (key == "Return" || key == "Keypad Enter" || key == "Escape") {
        DeactivateInputField();
    }
}

void InputField::Show() {
    if (Text* t = TextComponent.Get()) t->SetText(_text + _composition);
    if (Graphic* p = Placeholder.Get()) p->SetEnabled(_text.empty() && _composition.empty());
}

}  // namespace platform
