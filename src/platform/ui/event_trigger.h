/*
 * Passes each pointer callback on to the matching event with the same data, so listeners can be
 * attached without writing a handler class.
 */
#pragma once
// Pointer events of a UI object as events a scene can bind (touch pads and buttons).
#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace platform {

class EventTrigger : public Component, public PointerHandler {
public:
    UiEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
    // Claims drags only while at least one of the three drag events has a listener. Otherwise this
    // component is passed over, and a handler further up can take the drag.
    bool HandlesDrag() const override {
        return onBeginDrag.ListenerCount() + onDrag.ListenerCount() + onEndDrag.ListenerCount() > 0;
    }
};

}  // namespace platform
