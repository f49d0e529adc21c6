/*
 * Keeps a chosen index into a list of texts and builds the open list out of ordinary UI objects on
 * demand. Show creates two root canvases, a blocker and the list above it, whose DropdownItem
 * components report clicks back through SelectItem. That sets the value and then calls Hide, which
 * destroys both roots. The _list reference doubles as the open or closed state.
 */
#include "platform/ui/dropdown.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

namespace {
constexpr int ListSortOrder = 30000;
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

// With no options the index is 0, which points at nothing, so RefreshShownValue tests for an empty
// list before indexing.
int Dropdown::Clamp(int value) const {
    if (_options.empty()) return 0;
    return mathf::Clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetValue(int value) {
    int v = Clamp(value);
    if (v == _value) return;
    _value = v;
    RefreshShownValue();
    onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamp(value);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = CaptionText.Get())
        caption->SetText(_options.empty() ? std::string() : _options[static_cast<std::size_t>(_value)]);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

// The value is set before the list closes, so onValueChanged listeners run while IsExpanded is
// still true.
void Dropdown::SelectItem(int index) {
    if (index >= 0) SetValue(index);
    Hide();
}

void Dropdown::Show() {
    if (IsExpanded() || _options.empty()) return;
    RectTransform* own = GetComponent<RectTransform>();
    Canvas* canvas = own ? own->GetCanvas() : nullptr;
    if (!own || !canvas) return;
    Engine& engine = GetEngine();

    auto makeRoot = [&](const char* name, int sortOrder) -> Object& {
        Object& root = engine.CreateObject(name);
        auto& c = root.AddComponent<Canvas>();
        // The same reference resolution and match give the new canvas the same scale factor as the
        // dropdown's own, which the positions below rely on.
        c.ReferenceResolution = canvas->ReferenceResolution;
        c.MatchWidthOrHeight = canvas->MatchWidthOrHeight;
        c.SortOrder = sortOrder;
        return root;
    };

    Object& blocker = makeRoot("Blocker", ListSortOrder - 1);
    Object& shade = engine.CreateObject("Shade", &blocker);
    shade.AddComponent<RectTransform>().Stretch();
    // Though fully transparent, the image still takes pointers and so catches clicks outside the
    // list.
    shade.AddComponent<Image>().color = Color::Clear();
    // Index keeps its default of -1, so a click here closes the list without changing the value.
    auto& closer = shade.AddComponent<DropdownItem>();
    closer.Owner = Ref<Dropdown>(*this);
    _blocker = Ref<Object>(blocker);

    Object& list = makeRoot("Dropdown List", ListSortOrder);
    Object& panel = engine.CreateObject("Items", &list);
    auto& prt = panel.AddComponent<RectTransform>();
    float scale = canvas->ScaleFactor();
    Rect r = own->WorldRect();
    float height = ItemHeight * static_cast<float>(_options.size());
    // Anchored to the canvas's bottom-left corner with a top-left pivot, the panel hangs down from
    // the dropdown's lower edge. WorldRect is in pixels, hence the division by scale.
    prt.AnchorMin = prt.AnchorMax = {0, 0};
    prt.Pivot = {0, 1};
    prt.AnchoredPosition = {r.x / scale, r.y / scale};
    prt.SizeDelta = {r.width / scale, height};
    panel.AddComponent<Image>().color = {0.15f, 0.15f, 0.18f, 1};
    for (std::size_t i = 0; i < _options.size(); ++i) {
        Object& item = engine.CreateObject("Item " + std::to_string(i), &panel);
        auto& irt = item.AddComponent<RectTransform>();
        irt.AnchorMin = {0, 1};
        irt.AnchorMax = {1, 1};
        irt.Pivot = {0.5f, 1};
        // Entries stack downwards from the panel's top: at a height of 30, entry 2 sits at -60.
        irt.AnchoredPosition = {0, -ItemHeight * static_cast<float>(i)};
        irt.SizeDelta = {0, ItemHeight};
        item.AddComponent<Image>().color = static_cast<int>(i) == _value ? Color{0.3f, 0.3f, 0.4f, 1} : Color{0.2f, 0.2f, 0.24f, 1};
        auto& entry = item.AddComponent<DropdownItem>();
        entry.Owner = Ref<Dropdown>(*this);
        entry.Index = static_cast<int>(i);
        Object& label = engine.CreateObject("Label", &item);
        label.AddComponent<RectTransform>().Stretch();
        auto& text = label.AddComponent<Text>();
        text.SetText(_options[i]);
        text.FontSize = ItemHeight * 0.6f;
        text.Alignment = TextAnchor::MiddleLeft;
    }
    _list = Ref<Object>(list);
}

// Does nothing when the list is already closed, so OnDisable and OnDestroy can both call it.
void Dropdown::Hide() {
    if (Object* list = _list.Get()) GetEngine().Destroy(*list);
    if (Object* blocker = _blocker.Get()) GetEngine().Destroy(*blocker);
    _list = {};
    _blocker = {};
}

void DropdownItem::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = Owner.Get()) d->SelectItem(Index);
}

}  // namespace platform
