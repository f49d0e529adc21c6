#pragma once
// A fuse is a plug (placeholder).
#include <string>

#include "platform/core/engine.h"
#include "level_objects/plug.h"
namespace game {

class Fuse : public Plug {
public:

};

}  // namespace game
