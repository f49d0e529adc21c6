#pragma once
// Placeholder until the render module lands: sparse cells (x, y, z) -> sprite.
#include <map>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/physics/tile_shape_source.h"
#include "platform/render/sprite.h"

namespace platform {

struct Vec3Int {
    int x = 0, y = 0, z = 0;
    auto operator<=>(const Vec3Int&) const = default;
};

class Tilemap : public Component, public TileShapeSource {
public:
    float CellSize = 2;
    void SetTile(Vec3Int cell, SpritePtr sprite) {
        if (sprite) _cells[cell] = std::move(sprite);
        else _cells.erase(cell);
        ++_revision;
    }
    SpritePtr GetTile(Vec3Int cell) const {
        auto it = _cells.find(cell);
        return it == _cells.end() ? nullptr : it->second;
    }
    void ClearAllTiles() {
        _cells.clear();
        ++_revision;
    }
    void RefreshAllTiles() { ++_revision; }
    std::size_t TileCount() const { return _cells.size(); }

    void ForEachCollisionCell(
        const std::function<void(int, int, const std::vector<std::vector<Vec2>>&)>& visit) const override {
        for (auto& [cell, sprite] : _cells) visit(cell.x, cell.y, sprite->Outlines);
    }
    unsigned Revision() const override { return _revision; }

private:
    std::map<Vec3Int, SpritePtr> _cells;
    unsigned _revision = 0;
};

}  // namespace platform
