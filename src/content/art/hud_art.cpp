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

constexpr int Slot = 8;        // pixels per segment in a frame
constexpr int FrameHeight = 14;

// A frame with a heart at its left and one slot per point of capacity; the bar's segments
// sit over the slots.
std::shared_ptr<platform::SpriteSheet> HealthFrames() {
    constexpr int width = 16 + 9 * Slot + 4, count = 5;
    PixelCanvas canvas(width, count * FrameHeight);
    for (int i = 0; i < count; ++i) {
        int y = i * FrameHeight, slots = 5 + i;
        canvas.Fill(0, y, 16 + slots * Slot + 4, FrameHeight, Rgba(30, 24, 40, 220));
        canvas.Frame(0, y, 16 + slots * Slot + 4, FrameHeight, Rgba(250, 250, 250));
        canvas.Fill(4, y + 4, 3, 4, Rgba(230, 40, 60));
        canvas.Fill(8, y + 4, 3, 4, Rgba(230, 40, 60));
        canvas.Fill(5, y + 7, 5, 2, Rgba(230, 40, 60));
        canvas.Fill(6, y + 9, 3, 1, Rgba(230, 40, 60));
    }
    return platform::SpriteSheet::FromGrid("HUD", canvas.ToTexture(), width, FrameHeight, count, 16);
}

std::shared_ptr<platform::SpriteSheet> SmallDetails() {
    constexpr int cell = 16, count = 64;
    PixelCanvas canvas(count * cell, cell);
    for (int i = 0; i < count; ++i) {
        int x = i * cell;
        if (i == 48) {  // an empty health segment: a dark slot
            canvas.Fill(x + 3, 2, cell - 6, cell - 4, Rgba(60, 50, 70));
            canvas.Frame(x + 3, 2, cell - 6, cell - 4, Rgba(120, 110, 130));
        } else if (i == 49) {  // a full one: a lit red bar with a highlight
            canvas.Fill(x + 3, 2, cell - 6, cell - 4, Rgba(220, 40, 60));
            canvas.Fill(x + 4, 3, cell - 8, 2, Rgba(255, 170, 170));
        } else {
            canvas.Frame(x, 0, cell, cell, Rgba(200, 230, 200));
        }
    }
    return platform::SpriteSheet::FromGrid("small_details", canvas.ToTexture(), cell, cell, count, 16);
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
        canvas.Frame(x + 6, 8, 12, 4, Rgba(60, 60, 70));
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
            int dx = 2 * x - 15, dy = 2 * y - 15;
            if (dx * dx + dy * dy <= 225) canvas.Set(x, y, Rgba(240, 200, 40));
        }
    canvas.Grid(5, 3, {"x...x", "x...x", ".x.x.", "..x..", "..x..", "..x..", "..x.."}, {{'x', Rgba(60, 40, 0)}}, 1);
    return platform::SpriteSheet::FromGrid("buttons", canvas.ToTexture(), size, size, 1, 16);
}

}  // namespace

void RegisterHudArt(platform::Engine& engine) {
    auto& sheets = platform::SpriteSheets::Of(engine);
    sheets.Register("HUD", HealthFrames);
    sheets.Register("small_details", SmallDetails);
    sheets.Register("portraits", Portraits);
    sheets.Register("buttons", Buttons);
    engine.RegisterTemplate("GUI/ButtonY", [](platform::Object& root) {
        auto& renderer = root.AddComponent<platform::SpriteRenderer>();
        renderer.SetSprite(platform::SpriteSheets::Of(root.GetEngine()).Sprite("buttons", 0));
        renderer.SetSortingLayerName("Foreground");
    });
}

}  // namespace game
