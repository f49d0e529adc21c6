#include "content/art/backdrop_art.h"

#include <cmath>
#include <string>

#include "content/art/pixel_canvas.h"
#include "platform/render/sprite_sheet.h"

namespace game {

namespace {

using platform::Texture;

constexpr int Width = 256;  // pixels: 16 world units at 16 pixels per unit
constexpr int Height = 224;  // 14 units: the view's height on the narrowest screen, and some
constexpr float PixelsPerUnit = 16;

std::uint32_t Rgba(int r, int g, int b, int a = 255) {
    return Texture::Pack(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a));
}

// A skyline that repeats every Width pixels, so copies laid side by side join up.
int Ridge(int x, int world, float height, float bumps) {
    float t = float(x) / float(Width) * 2 * 3.14159265f;
    float y = std::sin(t * bumps + float(world)) * 0.5f + std::sin(t * (bumps * 2 + 1) + float(world) * 2) * 0.25f;
    return int(float(Height) * (1 - height) + y * float(Height) * 0.08f);
}

std::shared_ptr<platform::SpriteSheet> BackdropSheet(int world) {
    PixelCanvas canvas(2 * Width, Height);
    // Each world gets its own sky tint; the near hills are darker and lower than the ridge.
    int hue = world * 37 % 120;
    std::uint32_t far = Rgba(60 + hue / 2, 70 + hue / 3, 110 + hue / 4);
    std::uint32_t near = Rgba(35 + hue / 3, 50 + hue / 4, 70 + hue / 5);
    for (int x = 0; x < Width; ++x) {
        int top = Ridge(x, world, 0.55f, 2);
        canvas.Fill(x, top, 1, Height - top, far);
        int hill = Ridge(x, world + 5, 0.45f, 3);
        canvas.Fill(Width + x, hill, 1, Height - hill, near);
    }
    return platform::SpriteSheet::FromGrid("Backdrops/world_" + std::to_string(world), canvas.ToTexture(), Width,
                                           Height, 2, PixelsPerUnit);
}

}  // namespace

void RegisterBackdropArt(platform::Engine& engine) {
    auto& sheets = platform::SpriteSheets::Of(engine);
    for (int world = 1; world <= 10; ++world)
        sheets.Register("Backdrops/world_" + std::to_string(world), [world] { return BackdropSheet(world); });
}

}  // namespace game
