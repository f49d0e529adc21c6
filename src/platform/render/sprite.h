#pragma once
// A sprite: a rectangle of a texture, its pivot, its scale (pixels per unit) and the
// outline polygons colliders take from it. Sprites are shared, immutable once made.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

class Sprite {
public:
    std::string Name;
    std::shared_ptr<const Texture> SourceTexture;
    Rect Rectangle{};        // pixels in the texture, top-left origin
    Vec2 Pivot{0.5f, 0.5f};  // fraction of the rectangle from its bottom-left
    float PixelsPerUnit = 16;
    int Index = -1;  // its place in its sheet (the frame number layouts use)
    // In world units relative to the pivot, counter-clockwise.
    std::vector<std::vector<Vec2>> Outlines;

    // Size in world units.
    Vec2 WorldSize() const;
    // Bounds in world units relative to the pivot.
    Rect LocalBounds() const;
    // The rectangle as texture coordinates with v = 0 at the bottom of the texture.
    Rect UVRect() const;
    // The pixel at (x, y) of the sprite's rectangle, top-left origin; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;
    // The outline of the whole rectangle.
    std::vector<Vec2> BoxOutline() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace platform
