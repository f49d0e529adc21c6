/*
 * Turns a tile map's cell outlines into polygon shapes, and refreshes them in the fixed step once
 * the source's revision differs from the one last built.
 */
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/tile_shape_source.h"

namespace platform {

void TilemapCollider2D::Refresh() { Rebuild(); }

void TilemapCollider2D::FixedUpdate() {
    auto* source = GetObject().GetComponent<TileShapeSource>();
    if (source && source->Revision() != _builtRevision) Refresh();
}

void TilemapCollider2D::BuildShapes() {
    auto* source = GetObject().GetComponent<TileShapeSource>();
    if (!source) return;
    // Without this, FixedUpdate would find a mismatch and rebuild on every step.
    _builtRevision = source->Revision();
    source->ForEachCollisionCell([&](int, int, const std::vector<std::vector<Vec2>>& outlines) {
        for (const auto& outline : outlines) AddPolygonShape(outline);
    });
}

}  // namespace platform
