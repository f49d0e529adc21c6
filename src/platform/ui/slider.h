#pragma once
// A value between MinValue and MaxValue, set by pressing or dragging along the slider's
// rectangle (left is the minimum). onValueChanged fires only when the value really
// changes, by the pointer or by code.
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class RectTransform;

class Slider : public Selectable {
public:
    float MinValue = 0;
    float MaxValue = 1;
    bool WholeNumbers = false;
    Ref<RectTransform> FillRect;    // stretched from the left to the value
    Ref<RectTransform> HandleRect;  // placed at the value
    UiEvent<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    // Changes the range; a value outside it is pulled in (and reported).
    void SetRange(float minValue, float maxValue);

    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool HandlesDrag() const override { return true; }

private:
    float Clamp(float v) const;
    void FollowPointer(const PointerEventData& e);
    void Show();
    float _value = 0;
};

}  // namespace platform
