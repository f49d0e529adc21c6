/*
 * Empties a mesh and computes its box in x and y. Bounds returns the box as last computed, so call
 * RecalculateBounds after changing vertices.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace platform {

void Mesh::Clear() {
    Vertices.clear();
    UV.clear();
    UV2.clear();
    Colors.clear();
    Triangles.clear();
    _bounds = {};
}

void Mesh::RecalculateBounds() {
    if (Vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from the infinities, the first vertex sets all four limits.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vec3& v : Vertices) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    _bounds = {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace platform
