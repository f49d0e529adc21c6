#pragma once
// Placeholder until the render module lands: a named sprite with its collision outline.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Sprite {
public:
    std::string Name;
    Vec2 Size{2, 2};  // world units
    std::vector<std::vector<Vec2>> Outlines;
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace platform
