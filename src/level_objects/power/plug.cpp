#include "level_objects/power/plug.h"

namespace game {

void Plug::Pull() {}

}  // namespace game
