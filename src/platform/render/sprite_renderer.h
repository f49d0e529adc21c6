#pragma once
// Draws one sprite at its object: colour × the material's colour, flips, sorting layer and
// order, then z. Materials by name: "Sprites/Default", and "Sprites/Silhouette", which
// draws the sprite's shape in one solid colour (the tint) with the sprite's alpha.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace platform {

class SpriteRenderer : public Renderer {
public:
    static constexpr std::string_view DefaultMaterial = "Sprites/Default";
    static constexpr std::string_view SilhouetteMaterial = "Sprites/Silhouette";

    bool FlipX = false;
    bool FlipY = false;

    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) {
        if (sprite != _sprite) {
            _boundsRevision = NoBounds;
            _localKnown = false;
        }
        _sprite = std::move(sprite);
    }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // The per-renderer material colour the sprite colour is multiplied by.
    Color GetMaterialColor() const { return _materialColor; }
    void SetMaterialColor(Color color) { _materialColor = color; }
    const std::string& MaterialName() const { return _material; }
    // Unknown names keep the current material and return false.
    bool SetMaterial(std::string_view name);
    bool IsSilhouette() const { return _material == SilhouetteMaterial; }

    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Rect& view) override;
    void ForEachDrawnFrame(const Rect& view, const std::function<void(Vec2 at, int frame)>& label) const override;
    // The quad this renderer draws now (also used by trails and bursts).
    QuadCommand MakeQuad() const;

private:
    static constexpr std::uint64_t NoBounds = ~std::uint64_t{0};
    SpritePtr _sprite;
    // The world bounds of the current sprite, kept while the transform's world revision is
    // the one they were worked out under (asked for by every visibility pass).
    mutable Rect _bounds{};
    mutable std::uint64_t _boundsRevision = NoBounds;
    // The current sprite's own bounds, worked out once for it.
    mutable Rect _local{};
    mutable bool _localKnown = false;
    Color _color = Color::White();
    Color _materialColor = Color::White();
    std::string _material{DefaultMaterial};
};

// World bounds of a rectangle in an object's local space, as placed by its transform.
Rect TransformedBounds(const class Transform& transform, const Rect& local);

}  // namespace platform
