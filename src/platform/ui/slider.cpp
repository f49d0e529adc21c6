/*
 * Pointer presses, drags and code all set the value through SetValue, which clamps it, moves the
 * fill and handle, then notifies. Awake and SetValueWithoutNotify take the same path without the
 * event.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Slider::Awake() {
    _value = Clamp(_value);
    Show();
}

float Slider::Clamp(float v) const {
    // The bounds may be given in reverse, so they are sorted first; NaN or infinity becomes the
    // lower one.
    float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    if (!std::isfinite(v)) v = lo;
    v = mathf::Clamp(v, lo, hi);
    return WholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Clamp(value);
    if (v == _value) return;
    _value = v;
    Show();
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    Show();
}

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
    MinValue = minValue;
    MaxValue = maxValue;
    SetValue(_value);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero. Reversed ones work: from 10 to 0, a value of 2 gives -8 /
    // -10 = 0.8.
    if (MaxValue == MinValue) return 0;
    return mathf::Clamp01((_value - MinValue) / (MaxValue - MinValue));
}

void Slider::OnPointerDown(const PointerEventData& e) { FollowPointer(e); }
void Slider::OnDrag(const PointerEventData& e) { FollowPointer(e); }

void Slider::FollowPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->WorldRect();
    if (r.width <= 0) return;
    // With the rectangle at x 100, 200 wide, a pointer at 150 gives 0.25; over a range of 0 to 10
    // that is 2.5, or 3 with WholeNumbers.
    float t = mathf::Clamp01((e.Position.x - r.x) / r.width);
    SetValue(MinValue + (MaxValue - MinValue) * t);
}

void Slider::Show() {
    float t = NormalizedValue();
    if (RectTransform* fill = FillRect.Get()) {
        fill->AnchorMin.x = 0;
        fill->AnchorMax.x = t;
    }
    if (RectTransform* handle = HandleRect.Get()) {
        handle->AnchorMin.x = t;
        handle->AnchorMax.x = t;
    }
}

}  // namespace platform
