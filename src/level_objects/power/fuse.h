#pragma once
// A fuse is a plug that breaks when pulled: its remains take its place and it hides itself.
#include "level_objects/power/plug.h"

namespace game {

class Fuse : public Plug {
public:
    std::string Remains;  // template of the broken look; empty for none

    void Pull(bool instant) override;
};

}  // namespace game
