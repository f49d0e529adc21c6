/*
 * Draws two small sheets in code and registers them, with a template that shows one of them. Each
 * drawing function paints its canvas from back to front, later shapes covering earlier ones, and
 * then cuts it into equal frames. The template fetches its sprite by sheet name when an object is
 * built, so that name must match the registered one.
 */
#include "content/art/hud_art.h"

#include "content/art/pixel_canvas.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"

namespace game {

namespace {

constexpr std::uint32_t Rgba(int r, int g, int b, int a = 255) {
    return platform::Texture::Pack(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a));
}

// Dr. Vovaz: frame 0 at rest, 0 to 4 talking (the mouth opens and closes).
std::shared_ptr<platform::SpriteSheet> Portraits() {
    constexpr int size = 24, count = 5;
    PixelCanvas canvas(count * size, size);
    const int mouth[count] = {1, 2, 3, 2, 1};
    for (int i = 0; i < count; ++i) {
        int x = i * size;
        canvas.Fill(x + 4, 3, 16, 18, Rgba(240, 200, 160));   // face
        canvas.Fill(x + 3, 1, 18, 4, Rgba(235, 235, 240));    // white hair
        canvas.Fill(x + 6, 8, 5, 4, Rgba(250, 250, 250));     // glasses
        canvas.Fill(x + 13, 8, 5, 4, Rgba(250, 250, 250));
        canvas.Fill(x + 8, 9, 2, 2, Rgba(30, 30, 60));
        canvas.Fill(x + 15, 9, 2, 2, Rgba(30, 30, 60));
        // Drawn after the lenses, whose outer edges it covers; the pupils in rows 9 and 10 lie
        // inside it and stay whole.
        canvas.Frame(x + 6, 8, 12, 4, Rgba(60, 60, 70));
        // The top edge stays at row 15 and the mouth opens downwards: a height of 3 fills rows 15
        // to 17.
        canvas.Fill(x + 9, 15, 6, mouth[i], Rgba(120, 30, 40));
        canvas.Fill(x + 2, 21, 20, 3, Rgba(240, 240, 250));   // lab coat
    }
    return platform::SpriteSheet::FromGrid("portraits", canvas.ToTexture(), size, size, count, 16);
}

// The talk prompt: a round face button marked Y.
std::shared_ptr<platform::SpriteSheet> Buttons() {
    constexpr int size = 16;
    PixelCanvas canvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Doubling puts the centre between pixels 7 and 8 without fractions: (1, 7) gives 169
            // + 1 = 170 and is painted, (0, 7) gives 225 + 1 = 226 and stays clear.
            int dx = 2 * x - 15, dy = 2 * y - 15;
            if (dx * dx + dy * dy <= 225) canvas.Set(x, y, Rgba(240, 200, 40));
        }
    canvas.Grid(5, 3, {"x...x", "x...x", ".x.x.", "..x..", "..x..", "..x..", "..x.."}, {{'x', Rgba(60, 40, 0)}}, 1);
    return platform::SpriteSheet::FromGrid("buttons", canvas.ToTexture(), size, size, 1, 16);
}

}  // namespace

void RegisterHudArt(platform::Engine& engine) {
    auto& sheets = platform::SpriteSheets::Of(engine);
    sheets.Register("portraits", Portraits);
    sheets.Register("buttons", Buttons);
    engine.RegisterTemplate("GUI/ButtonY", [](platform::Object& root) {
        auto& renderer = root.AddComponent<platform::SpriteRenderer>();
        renderer.SetSprite(platform::SpriteSheets::Of(root.GetEngine()).Sprite("buttons", 0));
        renderer.SetSortingLayerName("Foreground");
    });
}

}  // namespace game
