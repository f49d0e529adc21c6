#pragma once
// A row or column of entries of which one is highlighted. Its owners move HighlightedSlot
// (wrapping it themselves) and act on the chosen entry; the widget only shows the highlight.
#include "platform/core/engine.h"

namespace game {

class ModeMenu : public platform::Component {
public:
    int HighlightedSlot = 0;

    // Shows the highlight on HighlightedSlot. The entries' images come with the HUD's art.
    virtual void HighlightSlot();
    void HighlightSlotByIndex(int slot) {
        HighlightedSlot = slot;
        HighlightSlot();
    }
};

}  // namespace game
