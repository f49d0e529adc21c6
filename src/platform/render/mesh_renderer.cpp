/*
 * Turns the shared mesh into one world-space triangle command per draw, copying the vertices so
 * the mesh itself stays unchanged.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

Rect MeshRenderer::WorldBounds() const {
    if (!SharedMesh || SharedMesh->Vertices.empty()) {
        // With nothing to draw, the bounds shrink to a point at the object.
        Vec2 p = GetTransform().Position().xy();
        return {p.x, p.y, 0, 0};
    }
    return TransformedBounds(GetTransform(), SharedMesh->Bounds());
}

void MeshRenderer::Draw(DrawList& list, const Rect&) {
    if (!SharedMesh || SharedMesh->Vertices.size() < 3) return;
    const Mesh& m = *SharedMesh;
    const Transform& t = GetTransform();
    TrianglesCommand cmd;
    cmd.texture = MainTexture;
    cmd.silhouette = Silhouette;
    cmd.vertices.resize(m.Vertices.size());
    for (std::size_t i = 0; i < m.Vertices.size(); ++i) {
        Vertex2D& v = cmd.vertices[i];
        v.position = t.TransformPoint({m.Vertices[i].x, m.Vertices[i].y, 0}).xy();
        // Colors and UV may be shorter than Vertices: the rest get white and (0, 0).
        v.color = (i < m.Colors.size() ? m.Colors[i] : Color::White()) * Tint;
        Vec2 uv = i < m.UV.size() ? m.UV[i] : Vec2{};
        // A v of 0.25 from the bottom becomes 0.75 from the top.
        v.uv = {uv.x, 1 - uv.y};  // the device's rows run from the top
    }
    cmd.indices = m.Triangles;
    // An empty index list must not be queued: the draw list takes it to mean that every three
    // vertices form a triangle.
    if (cmd.indices.empty()) return;
    list.Triangles(DrawSpace::World, GetDrawOrder(), std::move(cmd));
}

}  // namespace platform
