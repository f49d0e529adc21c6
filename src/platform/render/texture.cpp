/*
 * Builds textures whose pixel buffer matches their size and reads pixels back with bounds checks.
 */
#include "platform/render/texture.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<std::uint32_t> pixels) {
    if (width < 0 || height < 0) width = height = 0;
    // Short input is padded with transparent black and long input is cut, so PixelAt can index any
    // in-range position.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return std::make_shared<Texture>(width, height, std::move(pixels), nextTextureId++);
}

Texture::Texture(int width, int height, std::vector<std::uint32_t> pixels, std::uint64_t id)
    : _width(width), _height(height), _pixels(std::move(pixels)), _id(id) {}

std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)];
}

Color Texture::Unpack(std::uint32_t p) {
    // Red is the top byte: 0xFF800040 unpacks to about (1, 0.502, 0, 0.251).
    return {float((p >> 24) & 0xFF) / 255.0f, float((p >> 16) & 0xFF) / 255.0f,
            float((p >> 8) & 0xFF) / 255.0f, float(p & 0xFF) / 255.0f};
}

}  // namespace platform
