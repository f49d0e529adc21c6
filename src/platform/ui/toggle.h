#pragma once
// An on/off switch. onValueChanged fires whenever the state really changes, by a click or
// by code; setting the state it already has fires nothing.
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Toggle : public Selectable {
public:
    Ref<Graphic> Checkmark;  // shown while on
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEventData&) override;

private:
    void Show();
    bool _isOn = false;
};

}  // namespace platform
