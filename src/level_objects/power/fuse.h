#pragma once
// A fuse is a plug (placeholder).
#include "level_objects/power/plug.h"

namespace game {

class Fuse : public Plug {};

}  // namespace game
