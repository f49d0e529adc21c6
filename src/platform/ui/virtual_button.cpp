/*
 * Turns pointer presses on a UI object into the held state of a named input button, sending a
 * release only when a press was recorded.
 */
#include "platform/ui/virtual_button.h"

#include "platform/core/engine.h"
#include "platform/input/input_manager.h"

namespace platform {

void VirtualButton::OnPointerDown(const PointerEventData&) {
    _down = true;
    GetEngine().Service<InputManager>().SetVirtualButton(ButtonName, true);
}

void VirtualButton::OnPointerUp(const PointerEventData&) {
    if (!_down) return;
    _down = false;
    GetEngine().Service<InputManager>().SetVirtualButton(ButtonName, false);
}

void VirtualButton::OnDisable() {
    if (!_down) return;
    _down = false;
    // The lookup may give null here, and then only the own flag is cleared.
    if (auto* input = GetEngine().FindService<InputManager>()) input->SetVirtualButton(ButtonName, false);
}

}  // namespace platform
