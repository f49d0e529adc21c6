#include "content/art/placeholder_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/pixel_canvas.h"
#include "platform/render/sprite_sheet.h"

namespace game {

namespace {

using platform::SpriteSheet;
using platform::Texture;
using Palette = std::map<char, std::uint32_t>;

constexpr int TileCell = 32;  // pixels; 2 world units at 16 pixels per unit
constexpr float TilePixelsPerUnit = 16;
constexpr int SheetColumns = 16;

constexpr std::uint32_t Rgba(int r, int g, int b, int a = 255) {
    return Texture::Pack(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a));
}
std::uint32_t Shade(std::uint32_t c, float f) {
    auto ch = [&](int shift) { return std::min(255, int(float((c >> shift) & 0xFF) * f)); };
    return Rgba(ch(24), ch(16), ch(8), int(c & 0xFF));
}

// One hue per world, so a tile of the wrong world is plain too.
constexpr std::array<std::uint32_t, 10> WorldColors = {
    Rgba(94, 160, 72),  Rgba(196, 160, 96), Rgba(96, 140, 200),  Rgba(150, 110, 190), Rgba(200, 90, 70),
    Rgba(80, 170, 170), Rgba(170, 170, 80), Rgba(120, 120, 130), Rgba(210, 130, 170), Rgba(230, 210, 140),
};

enum class CellStyle { Solid, Detail, Backdrop, Outline };

std::shared_ptr<SpriteSheet> NumberedSheet(const std::string& name, int count, int cell, float ppu,
                                           std::uint32_t color, CellStyle style) {
    int rows = (count + SheetColumns - 1) / SheetColumns;
    PixelCanvas canvas(SheetColumns * cell, rows * cell);
    for (int i = 0; i < count; ++i) {
        int x = (i % SheetColumns) * cell, y = (i / SheetColumns) * cell;
        std::uint32_t c = Shade(color, 0.85f + 0.3f * float((i * 7) % 5) / 4.0f);
        switch (style) {
            case CellStyle::Solid:
                canvas.Fill(x, y, cell, cell, c);
                canvas.Fill(x, y, cell, 3, Shade(c, 1.3f));
                canvas.Frame(x, y, cell, cell, Shade(c, 0.55f));
                break;
            case CellStyle::Backdrop:
                canvas.Fill(x, y, cell, cell, Shade(c, 0.45f));
                canvas.Frame(x, y, cell, cell, Shade(c, 0.35f));
                break;
            case CellStyle::Detail:
                canvas.Fill(x + cell / 4, y + cell / 4, cell / 2, cell / 2, Rgba(0, 0, 0, 0));
                canvas.Frame(x + 2, y + 2, cell - 4, cell - 4, c);
                break;
            case CellStyle::Outline:
                canvas.Frame(x, y, cell, cell, c);
                break;
        }
    }
    return SpriteSheet::FromGrid(name, canvas.ToTexture(), cell, cell, count, ppu);
}

// Sprites from pixel grids, one per frame.
std::shared_ptr<SpriteSheet> GridSheet(const std::string& name,
                                       const std::vector<std::vector<std::string_view>>& frames,
                                       const std::vector<Palette>& palettes, int cell, float ppu,
                                       platform::Vec2 pivot) {
    int count = static_cast<int>(frames.size() * palettes.size());
    int rows = (count + SheetColumns - 1) / SheetColumns;
    PixelCanvas canvas(SheetColumns * cell, rows * cell);
    int i = 0;
    for (const Palette& palette : palettes)
        for (auto& grid : frames) {
            int x = (i % SheetColumns) * cell, y = (i / SheetColumns) * cell;
            canvas.Grid(x, y, grid, palette, cell / 16);
            ++i;
        }
    return SpriteSheet::FromGrid(name, canvas.ToTexture(), cell, cell, count, ppu, pivot);
}

const std::vector<std::string_view> CharacterStand = {
    "................", ".....hhhhh......", "....hhhhhhh.....", "....sssssss.....",
    "....s.ss.ss.....", "....sssssss.....", ".....sssss......", "....bbbbbbb.....",
    "...bbbbbbbbb....", "...sbbbbbbbs....", "...s.bbbbb.s....", ".....bbbbb......",
    ".....ll.ll......", ".....ll.ll......", ".....ll.ll......", "....fff.fff.....",
};
const std::vector<std::string_view> CharacterStep = {
    "................", ".....hhhhh......", "....hhhhhhh.....", "....sssssss.....",
    "....s.ss.ss.....", "....sssssss.....", ".....sssss......", "....bbbbbbb.....",
    "...bbbbbbbbb....", "...sbbbbbbbs....", "...s.bbbbb.s....", ".....bbbbb......",
    "....ll...ll.....", "...ll.....ll....", "...ll.....ll....", "..fff.....fff...",
};
const std::vector<std::string_view> Walker = {
    "................", "................", "................", ".....oooooo.....",
    "...oooooooooo...", "..oowwoooowwoo..", "..oowkoooowkoo..", "..oooooooooooo..",
    "..oooooooooooo..", "..oommmmmmmmoo..", "...oooooooooo...", "....oooooooo....",
    "....ff....ff....", "...fff....fff...", "................", "................",
};
const std::vector<std::string_view> Flier = {
    "................", "..w..........w..", ".www........www.", "wwwww.oooo.wwwww",
    ".wwwwoooooowwww.", "..wwoowkkwoowww.", "....oooooooo....", "....oommmmoo....",
    ".....oooooo.....", "......oooo......", "................", "................",
    "................", "................", "................", "................",
};
const std::vector<std::string_view> Gem = {
    "................", "................", ".....gggggg.....", "....gwwggggg....",
    "...gwwgggggggg..", "..ggggggggggggg.", "..dgggggggggggd.", "...dgggggggggd..",
    "....dgggggggd...", ".....dgggggd....", "......dgggd.....", ".......dgd......",
    "........d.......", "................", "................", "................",
};
const std::vector<std::string_view> Heart = {
    "................", "................", "...rrr....rrr...", "..rrwrr..rrrrr..",
    ".rrwrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.", ".rrrrrrrrrrrrrr.", "..rrrrrrrrrrrr..",
    "...rrrrrrrrrr...", "....rrrrrrrr....", ".....rrrrrr.....", "......rrrr......",
    ".......rr.......", "................", "................", "................",
};
const std::vector<std::string_view> Machine = {
    "mmmmmmmmmmmmmmmm", "mkkkkkkkkkkkkkkm", "mkmmmmmmmmmmmmkm", "mkmyyyyyyyyyymkm",
    "mkmyyyyyyyyyymkm", "mkmmmmmmmmmmmmkm", "mkkkkkkkkkkkkkkm", "mmmmmmmmmmmmmmmm",
    ".....mmmmmm.....", ".....mkkkkm.....", ".....mkkkkm.....", ".....mkkkkm.....",
    ".....mkkkkm.....", "....mmmmmmmm....", "...mmmmmmmmmm...", "..mmmmmmmmmmmm..",
};
const std::vector<std::string_view> Plug = {
    "................", "......mmmm......", "......mkkm......", "......mkkm......",
    "....mmmmmmmm....", "....myyyyyym....", "....myyyyyym....", "....mmmmmmmm....",
    ".....m....m.....", ".....m....m.....", ".....m....m.....", "................",
    "................", "................", "................", "................",
};

const Palette PlayerOne = {{'h', Rgba(90, 60, 30)},
                           {'s', Rgba(240, 200, 160)},
                           {'b', Rgba(40, 110, 220)},
                           {'l', Rgba(40, 40, 90)},
                           {'f', Rgba(60, 40, 30)}};
const Palette PlayerTwo = {{'h', Rgba(230, 200, 60)},
                           {'s', Rgba(240, 200, 160)},
                           {'b', Rgba(220, 60, 60)},
                           {'l', Rgba(90, 40, 40)},
                           {'f', Rgba(60, 40, 30)}};
const Palette EnemyGreen = {{'o', Rgba(80, 170, 60)},
                            {'w', Rgba(250, 250, 250)},
                            {'k', Rgba(10, 10, 10)},
                            {'m', Rgba(150, 30, 30)},
                            {'f', Rgba(50, 90, 40)}};
const Palette EnemyPurple = {{'o', Rgba(140, 70, 170)},
                             {'w', Rgba(230, 230, 255)},
                             {'k', Rgba(10, 10, 10)},
                             {'m', Rgba(240, 200, 60)},
                             {'f', Rgba(80, 40, 100)}};
const Palette GemBlue = {{'g', Rgba(60, 160, 240)}, {'w', Rgba(230, 250, 255)}, {'d', Rgba(30, 70, 150)}};
const Palette GemRed = {{'g', Rgba(230, 60, 80)}, {'w', Rgba(255, 230, 230)}, {'d', Rgba(130, 20, 40)}};
const Palette Hearts = {{'r', Rgba(220, 40, 60)}, {'w', Rgba(255, 220, 220)}};
const Palette Steel = {{'m', Rgba(120, 125, 140)}, {'k', Rgba(50, 52, 60)}, {'y', Rgba(240, 200, 40)}};

std::shared_ptr<SpriteSheet> DigitsSheet() {
    PixelCanvas canvas(10 * 8, 12);
    for (int d = 0; d < 10; ++d) canvas.Number(d * 8 + 1, 1, d, Rgba(255, 255, 255), 2);
    return SpriteSheet::FromGrid("digits", canvas.ToTexture(), 8, 12, 10, 16);
}

std::shared_ptr<SpriteSheet> LightsSheet() {
    constexpr int size = 32;
    PixelCanvas canvas(4 * size, size);
    const std::uint32_t tints[4] = {Rgba(255, 255, 255), Rgba(255, 220, 140), Rgba(140, 200, 255),
                                    Rgba(255, 120, 120)};
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
                float f = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
                canvas.Set(i * size + x, y, (tints[i] & 0xFFFFFF00u) | std::uint32_t(f * f * 255));
            }
    return SpriteSheet::FromGrid("lights", canvas.ToTexture(), size, size, 4, 16);
}

std::shared_ptr<SpriteSheet> DoorsSheet() {
    constexpr int w = 32, h = 64, count = 8;
    PixelCanvas canvas(count * w, h);
    for (int i = 0; i < count; ++i) {
        std::uint32_t wood = Shade(Rgba(150, 100, 60), 0.8f + 0.05f * float(i));
        canvas.Fill(i * w + 2, 2, w - 4, h - 2, wood);
        canvas.Frame(i * w + 2, 2, w - 4, h - 2, Rgba(60, 40, 20));
        canvas.Fill(i * w + w - 9, h / 2, 3, 3, Rgba(240, 200, 60));
    }
    return SpriteSheet::FromGrid("doors", canvas.ToTexture(), w, h, count, 16, {0.5f, 0.0f});
}

}  // namespace

void RegisterPlaceholderArt(platform::Engine& engine) {
    auto& sheets = platform::SpriteSheets::Of(engine);
    for (int world = 1; world <= 10; ++world) {
        std::string name = "Tiles/world_" + std::to_string(world);
        std::uint32_t color = WorldColors[static_cast<std::size_t>(world - 1)];
        sheets.Register(name, [name, color] {
            return NumberedSheet(name, 256, TileCell, TilePixelsPerUnit, color, CellStyle::Solid);
        });
    }
    sheets.Register("details", [] {
        return NumberedSheet("details", 256, TileCell, TilePixelsPerUnit, Rgba(230, 220, 120),
                             CellStyle::Detail);
    });
    sheets.Register("backgrounds", [] {
        return NumberedSheet("backgrounds", 256, TileCell, TilePixelsPerUnit, Rgba(90, 110, 150),
                             CellStyle::Backdrop);
    });
    sheets.Register("objects", [] {
        return NumberedSheet("objects", 128, TileCell, TilePixelsPerUnit, Rgba(240, 140, 60),
                             CellStyle::Outline);
    });
    sheets.Register("digits", DigitsSheet);
    sheets.Register("lights", LightsSheet);
    sheets.Register("doors", DoorsSheet);
    sheets.Register("characters", [] {
        return GridSheet("characters", {CharacterStand, CharacterStep}, {PlayerOne, PlayerTwo}, 32, 16,
                         {0.5f, 0.0f});
    });
    sheets.Register("enemies", [] {
        return GridSheet("enemies", {Walker, Flier}, {EnemyGreen, EnemyPurple}, 32, 16, {0.5f, 0.5f});
    });
    sheets.Register("items", [] {
        return GridSheet("items", {Gem, Heart}, {GemBlue, GemRed, Hearts}, 32, 16, {0.5f, 0.5f});
    });
    sheets.Register("machines", [] {
        return GridSheet("machines", {Machine, Plug}, {Steel}, 32, 16, {0.5f, 0.5f});
    });
}

}  // namespace game
