/*
 * Turns a click on its button into the game manager's pause toggle.
 */
#include "game/hud/pause_button.h"

#include "game/game_manager.h"
#include "platform/ui/button.h"

namespace game {

void PauseButton::PauseButtonAction() { GameManager::Instance(GetEngine()).Pause(); }

void PauseButton::Awake() {
    auto* button = GetComponent<platform::Button>();
    if (!button) return;
    // Holds a reference, not a raw pointer, so a late click finds none.
    button->onClick.AddListener([self = platform::Ref<PauseButton>(*this)] {
        if (PauseButton* b = self.Get()) b->PauseButtonAction();
    });
}

}  // namespace game
