#pragma once
// What a tile map collider needs from a tile map: its occupied cells and each tile's
// collision outline. The render module's Tilemap implements it.
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class TileShapeSource {
public:
    virtual ~TileShapeSource() = default;
    // Calls back once per occupied cell with the cell's outline polygons in the tile map's
    // local space (an empty list: the cell has no collision shape).
    virtual void ForEachCollisionCell(
        const std::function<void(int x, int y, const std::vector<std::vector<Vec2>>& outlines)>& visit) const = 0;
    // Bumped on every change, so the collider knows when to rebuild.
    virtual unsigned Revision() const = 0;
};

}  // namespace platform
