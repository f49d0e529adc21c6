#pragma once
// What a UI component implements to receive pointer events. The UI system sends a press to
// the nearest handler at or above the topmost graphic under the pointer, drags to the
// nearest handler that takes drags, and a click when the pointer is released over the
// handler it went down on without having dragged.
#include "platform/core/math.h"

namespace platform {

struct PointerEventData {
    int PointerId = -1;     // -1: the mouse; touches count from 0
    Vec2 Position;          // screen pixels, origin bottom-left, y up
    Vec2 PressPosition;     // where it went down
    Vec2 Delta;             // since the previous event of this pointer
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual bool HandlesDrag() const { return false; }
};

}  // namespace platform
