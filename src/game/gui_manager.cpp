#include "game/gui_manager.h"

namespace game {

void GUIManager::FaderOn(bool state, float /*duration*/) { FaderVisible = state; }

}  // namespace game
