#pragma once
// A choice among text options. A click opens the list above everything else (with a
// screen-wide blocker that closes it); picking an entry sets the value. The value stays
// within the options, and onValueChanged fires only when it really changes, by the
// player or by code.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Object;
class Text;

class Dropdown : public Selectable {
public:
    Ref<Text> CaptionText;  // shows the chosen option
    float ItemHeight = 30;  // canvas units per entry of the open list
    UiEvent<int> onValueChanged;

    const std::vector<std::string>& Options() const { return _options; }
    void AddOptions(const std::vector<std::string>& options);
    // Empties the list; the value goes back to 0 without an event.
    void ClearOptions();

    int Value() const { return _value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();
    // Called by the entries of the open list (-1: the blocker).
    void SelectItem(int index);

    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

private:
    int Clamp(int value) const;
    std::vector<std::string> _options;
    int _value = 0;
    Ref<Object> _list;
    Ref<Object> _blocker;
};

// One entry of an open dropdown's list, or (index -1) the blocker that closes it.
class DropdownItem : public Component, public PointerHandler {
public:
    Ref<Dropdown> Owner;
    int Index = -1;
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace platform
