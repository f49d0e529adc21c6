#include "game/hud/goal_meter.h"

namespace game {

void GoalMeter::DisplayPoints(bool) {}
void GoalMeter::Flicker(platform::Color) {}
void GoalMeter::PlaySound() {}

}  // namespace game
