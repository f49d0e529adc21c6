#pragma once
// A row or column of entries of which one is highlighted. Its owners move HighlightedSlot
// (wrapping it themselves) and act on the chosen entry; the widget only shows the highlight.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace game {

class ModeMenu : public platform::Component {
public:
    static constexpr float DimmedAlpha = 186.0f / 255.0f;

    int HighlightedSlot = 0;
    platform::Ref<platform::Object> Selector;       // jumps onto the highlighted entry
    std::vector<platform::Ref<platform::Image>> Button;  // the entries, in list order

    // Dims every entry but the highlighted one (their own rgb stays) and moves the selector
    // onto it. A slot outside the list only dims.
    virtual void HighlightSlot();
    void HighlightSlotByIndex(int slot) {
        HighlightedSlot = slot;
        HighlightSlot();
    }
};

}  // namespace game
