/*
 * Paints packed colours into one array stored row by row; rectangles, outlines and grids all end
 * in Set, which alone checks bounds and writes.
 */
#include "content/art/pixel_canvas.h"

namespace game {

void PixelCanvas::Set(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // The old colour is replaced, not blended, so painting with alpha 0 erases.
    _pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)] = rgba;
}

void PixelCanvas::Fill(int x, int y, int w, int h, std::uint32_t rgba) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, rgba);
}

void PixelCanvas::Frame(int x, int y, int w, int h, std::uint32_t rgba) {
    Fill(x, y, w, 1, rgba);
    Fill(x, y + h - 1, w, 1, rgba);
    Fill(x, y, 1, h, rgba);
    Fill(x + w - 1, y, 1, h, rgba);
}

void PixelCanvas::Grid(int x, int y, const std::vector<std::string_view>& rows,
                       const std::map<char, std::uint32_t>& palette, int scale) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto it = palette.find(rows[r][c]);
            if (it == palette.end()) continue;
            // With scale 2, the character in row 1, column 3 fills the 2 by 2 block at x + 6, y +
            // 2.
            Fill(x + int(c) * scale, y + int(r) * scale, scale, scale, it->second);
        }
}

std::shared_ptr<platform::Texture> PixelCanvas::ToTexture() const {
    return platform::Texture::Create(_width, _height, _pixels);
}

}  // namespace game
