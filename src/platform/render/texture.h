#pragma once
// Pixels of a picture kept in memory (RGBA, rows from the top). The render system uploads
// a texture on first use and keeps a silhouette copy beside it (white, the same alpha), so
// "Sprites/Silhouette" is one colour with the sprite's shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // Pixels packed 0xRRGGBBAA, width × height of them, rows from the top.
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint32_t> pixels);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint32_t>& Pixels() const { return _pixels; }
    // 0 outside the picture.
    std::uint32_t PixelAt(int x, int y) const;
    // Unique per texture for the life of the process; the render system caches by it.
    std::uint64_t Id() const { return _id; }

    static constexpr std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
    }
    static Color Unpack(std::uint32_t rgba);

    Texture(int width, int height, std::vector<std::uint32_t> pixels, std::uint64_t id);

private:
    int _width;
    int _height;
    std::vector<std::uint32_t> _pixels;
    std::uint64_t _id;
};

}  // namespace platform
