#include "game/hud/health_bar.h"

namespace game {

void HealthBar::Flicker(platform::Color) {}

}  // namespace game
