/*
 * Stores tiles by cell and turns them into quads, world bounds, frame labels and collision
 * outlines. All of these place a tile through CellCenter, which keeps drawing and collision
 * aligned. SetTile and ClearAllTiles mark the cached bounds stale and raise the revision whenever
 * they change the map.
 */
#include "platform/render/tilemap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

void Tilemap::SetTile(TileCell cell, SpritePtr sprite) {
    if (sprite) {
        _tiles[cell] = std::move(sprite);
    } else if (_tiles.erase(cell) == 0) {
        // Clearing a cell that was already empty changes nothing, so the revision stays put and no
        // rebuild is prompted.
        return;
    }
    _boundsDirty = true;
    ++_revision;
}

SpritePtr Tilemap::GetTile(TileCell cell) const {
    auto it = _tiles.find(cell);
    return it == _tiles.end() ? nullptr : it->second;
}

void Tilemap::ClearAllTiles() {
    if (_tiles.empty()) return;
    _tiles.clear();
    _boundsDirty = true;
    ++_revision;
}

TileCell Tilemap::CellOf(Vec2 local, int z) const {
    float cs = CellSize > 0 ? CellSize : 1;
    // Floor rather than a plain cast, which rounds towards zero: with a cell size of 2, local x =
    // -0.5 gives -0.25 and belongs to cell -1, not 0.
    return {static_cast<int>(std::floor(local.x / cs)), static_cast<int>(std::floor(local.y / cs)), z};
}

Vec2 Tilemap::CellCenter(int x, int y) const {
    return {(float(x) + 0.5f) * CellSize, (float(y) + 0.5f) * CellSize};
}

Rect Tilemap::WorldBounds() const {
    if (_tiles.empty()) {
        Vec2 p = GetTransform().Position().xy();
        return {p.x, p.y, 0, 0};
    }
    if (_boundsDirty) {
        // Starting from infinities lets the first tile set all four edges. The map is known to
        // hold a tile here, so they never reach the result.
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (auto& [cell, sprite] : _tiles) {
            Rect b = sprite->LocalBounds();
            Vec2 c = CellCenter(cell.x, cell.y);
            minX = std::min(minX, c.x + b.x);
            minY = std::min(minY, c.y + b.y);
            maxX = std::max(maxX, c.x + b.xMax());
            maxY = std::max(maxY, c.y + b.yMax());
        }
        _localBounds = {minX, minY, maxX - minX, maxY - minY};
        _boundsDirty = false;
    }
    // Only the local rectangle is cached; the transform is applied on every call, so moving the
    // object needs no invalidation.
    return TransformedBounds(GetTransform(), _localBounds);
}

void Tilemap::Draw(DrawList& list, const Rect& view) {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    float rotation = t.EulerZ();
    DrawOrder base = GetDrawOrder();
    for (auto& [cell, sprite] : _tiles) {
        Vec2 at = t.TransformPoint({CellCenter(cell.x, cell.y), 0}).xy();
        Vec2 size = sprite->WorldSize();
        size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
        // The longer side is used in every direction around the pivot, as a cheap culling distance
        // that ignores the pivot's place and the rotation.
        float reach = std::max(size.x, size.y);
        if (at.x + reach < view.x || at.x - reach > view.xMax() || at.y + reach < view.y ||
            at.y - reach > view.yMax())
            continue;
        QuadCommand q;
        q.texture = sprite->SourceTexture;
        q.source = sprite->Rectangle;
        q.position = at;
        q.size = size;
        q.pivot = sprite->Pivot;
        q.rotation = rotation;
        q.color = TileColor;
        q.snapToPixels = true;
        DrawOrder order = base;
        // The cell's z affects sorting only. Tiles that share x and y but differ in z are drawn at
        // the same spot.
        order.z += float(cell.z);
        list.Quad(DrawSpace::World, order, std::move(q));
    }
}

void Tilemap::ForEachDrawnFrame(const Rect& view, const std::function<void(Vec2, int)>& label) const {
    const Transform& t = GetTransform();
    for (auto& [cell, sprite] : _tiles) {
        Vec2 at = t.TransformPoint({CellCenter(cell.x, cell.y), 0}).xy();
        // Tested by the tile's centre, so a tile that is partly in view with its centre outside
        // gets no label.
        if (view.Contains(at)) label(at, sprite->Index);
    }
}

void Tilemap::ForEachCollisionCell(
    const std::function<void(int x, int y, const std::vector<std::vector<Vec2>>& outlines)>& visit) const {
    // Reused for each tile, so the visitor must copy any outlines it wants to keep after it
    // returns. Cells that differ only in z are visited separately with the same x and y.
    std::vector<std::vector<Vec2>> placed;
    for (auto& [cell, sprite] : _tiles) {
        placed.clear();
        Vec2 c = CellCenter(cell.x, cell.y);
        for (auto& outline : sprite->Outlines) {
            std::vector<Vec2> poly;
            poly.reserve(outline.size());
            for (Vec2 p : outline) poly.push_back(p + c);
            placed.push_back(std::move(poly));
        }
        visit(cell.x, cell.y, placed);
    }
}

}  // namespace platform
