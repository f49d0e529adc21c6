#include "level_objects/plug.h"

namespace game {

void Plug::Pull() {}

}  // namespace game
