#pragma once
// A sparse grid of tiles: cells (x, y, z) hold sprites. Cell (x, y) covers local
// [x·CellSize, (x+1)·CellSize) × [y·CellSize, (y+1)·CellSize) and its sprite's pivot sits at
// the cell's centre, so with the cell size of 2 the tile of layout index i sits where an
// object placed from index i sits (CellOf of that position gives its cell). A cell's z adds
// to the object's z for sorting: larger z draws farther back.
//
// It is also the tile shape source of the physics tile collider: each tile's sprite outline,
// moved to its cell, in the map's local space.
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/physics/tile_shape_source.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

struct TileCell {
    int x = 0, y = 0, z = 0;
    auto operator<=>(const TileCell&) const = default;
};

class Tilemap : public Renderer, public TileShapeSource {
public:
    float CellSize = 2;
    Color TileColor = Color::White();

    void SetTile(TileCell cell, SpritePtr sprite);
    // Empty when the cell has no tile.
    SpritePtr GetTile(TileCell cell) const;
    bool HasTile(TileCell cell) const { return _tiles.count(cell) > 0; }
    void ClearTile(TileCell cell) { SetTile(cell, nullptr); }
    void ClearAllTiles();
    // Tells listeners (the tile collider) to rebuild from the current tiles.
    void RefreshAllTiles() { ++_revision; }
    std::size_t TileCount() const { return _tiles.size(); }
    const std::map<TileCell, SpritePtr>& Tiles() const { return _tiles; }

    // The cell holding a local position (x, y), with the given z.
    TileCell CellOf(Vec2 local, int z = 0) const;
    // Local position of a cell's centre.
    Vec2 CellCenter(int x, int y) const;

    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Rect& view) override;
    void ForEachDrawnFrame(const Rect& view, const std::function<void(Vec2 at, int frame)>& label) const override;

    void ForEachCollisionCell(
        const std::function<void(int x, int y, const std::vector<std::vector<Vec2>>& outlines)>& visit)
        const override;
    unsigned Revision() const override { return _revision; }

private:
    std::map<TileCell, SpritePtr> _tiles;
    unsigned _revision = 1;
    mutable bool _boundsDirty = true;
    mutable Rect _localBounds{};
};

}  // namespace platform
