/*
 * Derives a sprite's world size, bounds, texture coordinates and pixels from its rectangle in the
 * texture.
 */
#include "platform/render/sprite.h"

namespace platform {

Vec2 Sprite::WorldSize() const {
    // A scale of zero or less counts as 1, which keeps the division valid.
    float ppu = PixelsPerUnit > 0 ? PixelsPerUnit : 1;
    return {Rectangle.width / ppu, Rectangle.height / ppu};
}

Rect Sprite::LocalBounds() const {
    Vec2 s = WorldSize();
    return {-Pivot.x * s.x, -Pivot.y * s.y, s.x, s.y};
}

Rect Sprite::UVRect() const {
    if (!SourceTexture || SourceTexture->Width() <= 0 || SourceTexture->Height() <= 0) return {0, 0, 1, 1};
    float w = float(SourceTexture->Width()), h = float(SourceTexture->Height());
    // Rows count from the top but v from the bottom: a 16-pixel-high rectangle at y 0 of a
    // 64-pixel-high texture starts at v 0.75.
    return {Rectangle.x / w, (h - Rectangle.y - Rectangle.height) / h, Rectangle.width / w,
            Rectangle.height / h};
}

std::uint32_t Sprite::PixelAt(int x, int y) const {
    if (!SourceTexture || x < 0 || y < 0 || x >= int(Rectangle.width) || y >= int(Rectangle.height)) return 0;
    return SourceTexture->PixelAt(int(Rectangle.x) + x, int(Rectangle.y) + y);
}

std::vector<Vec2> Sprite::BoxOutline() const {
    Rect b = LocalBounds();
    return {{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
}

}  // namespace platform
