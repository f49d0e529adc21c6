/*
 * Holds an on/off state and mirrors it in the checkmark. State and checkmark are updated before
 * listeners run, so a listener sees the new state.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace platform {

void Toggle::Awake() { Show(); }

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    Show();
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Show();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Show() {
    if (Graphic* g = Checkmark.Get()) g->SetEnabled(_isOn);
}

}  // namespace platform
