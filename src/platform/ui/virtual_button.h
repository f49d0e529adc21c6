#pragma once
// Holds the named virtual (touch) button down while a pointer is pressed on this UI object.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class VirtualButton : public Component, public PointerHandler {
public:
    std::string ButtonName = "Jump";

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;

private:
    bool _down = false;
};

}  // namespace platform
