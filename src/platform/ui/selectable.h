#pragma once
// The base of the widgets the player can press: it can be switched off (Interactable),
// and the UI system selects it when a pointer goes down on it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class Graphic;

class Selectable : public Component, public PointerHandler {
public:
    bool Interactable = true;
    Ref<Graphic> TargetGraphic;

    // Interactable, enabled, on an active object, and not locked by a canvas group.
    bool IsInteractable() const;
    bool IsSelected() const;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace platform
