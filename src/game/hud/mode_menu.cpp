#include "game/hud/mode_menu.h"

#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

void ModeMenu::HighlightSlot() {
    for (Ref<Image>& entry : Button)
        if (Image* image = entry.Get()) image->color.a = DimmedAlpha;
    if (HighlightedSlot < 0 || HighlightedSlot >= static_cast<int>(Button.size())) return;
    Image* chosen = Button[static_cast<std::size_t>(HighlightedSlot)].Get();
    if (!chosen) return;
    chosen->color.a = 1;
    Object* selector = Selector.Get();
    if (!selector) return;
    // UI entries are placed on the screen by their rectangles, anything else by its transform.
    RectTransform* to = selector->GetComponent<RectTransform>();
    RectTransform* from = chosen->GetObject().GetComponent<RectTransform>();
    if (to && from) to->SetWorldPosition(from->WorldPosition());
    else selector->GetTransform().SetPosition(chosen->GetObject().GetTransform().Position());
}

}  // namespace game
