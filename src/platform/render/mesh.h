#pragma once
// A procedural mesh: positions, two texture-coordinate sets (v = 0 at the texture's bottom),
// vertex colours and a triangle list of indices.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Mesh {
public:
    std::string Name;
    std::vector<Vec3> Vertices;
    std::vector<Vec2> UV;
    std::vector<Vec2> UV2;
    std::vector<Color> Colors;
    std::vector<int> Triangles;

    void Clear();
    void RecalculateBounds();
    Rect Bounds() const { return _bounds; }
    int VertexCount() const { return static_cast<int>(Vertices.size()); }

private:
    Rect _bounds{};
};

}  // namespace platform
