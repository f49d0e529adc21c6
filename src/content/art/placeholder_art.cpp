/*
 * Builds simple sprite sheets in code and registers them by name. Most sprites are grids of
 * characters that a palette turns into colours, so one grid can serve for several looks. The grids
 * are laid out under each palette in turn, and frame numbers follow from that order, so adding a
 * grid or a palette can shift the frames after it. The outlined cells and the round lights are
 * computed without a grid.
 */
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

constexpr float TilePixelsPerUnit = 16;
constexpr int SheetColumns = 16;

constexpr std::uint32_t Rgba(int r, int g, int b, int a = 255) {
    return Texture::Pack(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a));
}

// Empty frames, one per cell, so a sprite that is not drawn yet still shows where it is.
std::shared_ptr<SpriteSheet> OutlinedSheet(const std::string& name, int count, int cell, float ppu,
                                           std::uint32_t color) {
    // Rounds up: 64 frames need (64 + 15) / 16 = 4 rows, 65 need 5.
    int rows = (count + SheetColumns - 1) / SheetColumns;
    PixelCanvas canvas(SheetColumns * cell, rows * cell);
    // Each outline keeps two clear pixels around it: with 16 pixel cells, frame 17 is column 1,
    // row 1 and starts at (18, 18).
    for (int i = 0; i < count; ++i)
        canvas.Frame((i % SheetColumns) * cell + 2, (i / SheetColumns) * cell + 2, cell - 4, cell - 4, color);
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
    // The palette is the outer loop, so a frame's number is the palette index times the number of
    // grids, plus the grid index: with 2 grids, the second grid in the second palette is 1 * 2 + 1
    // = 3.
    for (const Palette& palette : palettes)
        for (auto& grid : frames) {
            int x = (i % SheetColumns) * cell, y = (i / SheetColumns) * cell;
            // The grids are 16 characters across, so a 32 pixel cell draws each character as 2 by
            // 2 pixels. The division drops fractions: a cell below 16 gives scale 0 and draws
            // nothing, so cells should be multiples of 16.
            canvas.Grid(x, y, grid, palette, cell / 16);
            ++i;
        }
    return SpriteSheet::FromGrid(name, canvas.ToTexture(), cell, cell, count, ppu, pivot);
}

// A letter shows up only if the palette used has an entry for it; without one it is left clear,
// like the dots.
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

std::shared_ptr<SpriteSheet> LightsSheet() {
    constexpr int size = 32;
    PixelCanvas canvas(4 * size, size);
    const std::uint32_t tints[4] = {Rgba(255, 255, 255), Rgba(255, 220, 140), Rgba(140, 200, 255),
                                    Rgba(255, 120, 120)};
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Takes pixel centres to the range -1 to 1: x = 0 gives 0.5 / 32 * 2 - 1 =
                // -0.96875.
                float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
                // Close to 1 at the centre, falling to 0 at the edge of the circle; the corners
                // would be negative, so they are held at 0.
                float f = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
                // The mask clears the low byte, which holds the alpha, and the squared strength
                // goes there: f = 0.5 gives 0.25 * 255, cut to 63.
                canvas.Set(i * size + x, y, (tints[i] & 0xFFFFFF00u) | std::uint32_t(f * f * 255));
            }
    return SpriteSheet::FromGrid("lights", canvas.ToTexture(), size, size, 4, 16);
}

}  // namespace

// A sheet registered later under the same name takes over, so this has to run before the drawn art
// is registered.
void RegisterPlaceholderArt(platform::Engine& engine) {
    auto& sheets = platform::SpriteSheets::Of(engine);
    sheets.Register("small_details", [] {
        return OutlinedSheet("small_details", 64, 16, TilePixelsPerUnit, Rgba(200, 230, 200));
    });
    sheets.Register("lights", LightsSheet);
    // 32 pixel cells at 16 pixels per unit make sprites two units across, with the pivot in the
    // middle. Frames 0 and 1 are the green walker and flier, 2 and 3 the purple ones.
    sheets.Register("enemies", [] {
        return GridSheet("enemies", {Walker, Flier}, {EnemyGreen, EnemyPurple}, 32, 16, {0.5f, 0.5f});
    });
    // The blue gem is frame 0, the red gem 2 and the heart in its own colours 5.
    sheets.Register("items", [] {
        return GridSheet("items", {Gem, Heart}, {GemBlue, GemRed, Hearts}, 32, 16, {0.5f, 0.5f});
    });
    sheets.Register("machines", [] {
        return GridSheet("machines", {Machine, Plug}, {Steel}, 32, 16, {0.5f, 0.5f});
    });
}

}  // namespace game
