#pragma once
// Draws a Mesh at its object with SDL_RenderGeometry: vertex colours × the renderer's tint,
// the renderer's own texture (its property block's main texture) or none.
#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace platform {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> SharedMesh;
    std::shared_ptr<const Texture> MainTexture;
    Color Tint = Color::White();
    bool Silhouette = false;

    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Rect& view) override;
};

}  // namespace platform
