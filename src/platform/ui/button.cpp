/*
 * Raises the click event, whether from pointer or code, only while interactable.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace platform
