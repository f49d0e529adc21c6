#include "enemies/control/health.h"

namespace game {

void Health::TakeDamage(int, platform::Object*, bool) {}

}  // namespace game
