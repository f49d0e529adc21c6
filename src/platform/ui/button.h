#pragma once
// A push button: a click (down and up on it, without dragging) calls onClick.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override;
    // As if clicked (keyboard or controller submit).
    void Press();
};

}  // namespace platform
