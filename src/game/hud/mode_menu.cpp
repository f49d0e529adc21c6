#include "game/hud/mode_menu.h"

namespace game {

void ModeMenu::HighlightSlot() {}

}  // namespace game
