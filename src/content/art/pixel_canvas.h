#pragma once
// A small RGBA canvas for drawing placeholder art in code: filled rectangles, outlines and
// pixel grids with a palette.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace game {

class PixelCanvas {
public:
    PixelCanvas(int width, int height)
        : _width(width), _height(height), _pixels(std::size_t(width) * height, 0) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Set(int x, int y, std::uint32_t rgba);
    void Fill(int x, int y, int w, int h, std::uint32_t rgba);
    void Frame(int x, int y, int w, int h, std::uint32_t rgba);
    // Rows of characters; each maps through the palette, '.' and unknown ones stay clear.
    void Grid(int x, int y, const std::vector<std::string_view>& rows,
              const std::map<char, std::uint32_t>& palette, int scale = 1);

    std::shared_ptr<platform::Texture> ToTexture() const;

private:
    int _width;
    int _height;
    std::vector<std::uint32_t> _pixels;
};

}  // namespace game
