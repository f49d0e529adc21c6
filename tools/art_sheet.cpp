// art_sheet OUT.png [PREFIX]: one picture of every sprite sheet the game registers (or of those
// whose path starts with PREFIX), each under its name, for reviewing the art at a glance.
// Frames are drawn at twice their size (four times for a chosen few) on a checkerboard so
// clear pixels show.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite_sheet.h"

namespace {

using namespace platform;


constexpr float Gap = 6;
constexpr float Margin = 12;
constexpr float TitleHeight = 22;
constexpr float PageWidth = 1600;

struct Placed {
    SpritePtr sprite;
    Rect at;
};
struct Title {
    std::string text;
    Vec2 at;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: art_sheet OUT.png [PREFIX]\n");
        return 2;
    }
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    game::RegisterContent(engine);
    auto& sheets = SpriteSheets::Of(engine);

    // Lay the sheets out top to bottom, each sheet's frames in rows.
    std::vector<Placed> placed;
    std::vector<Title> titles;
    float y = Margin;
    const std::string prefix = argc == 3 ? argv[2] : "";
    const float Zoom = prefix.empty() ? 2.0f : 4.0f;  // a chosen few are shown larger
    for (const std::string& path : sheets.Paths()) {
        if (!path.starts_with(prefix)) continue;
        SpriteSheetPtr sheet = sheets.Find(path);
        if (!sheet) continue;
        int count = 0;
        for (auto& s : sheet->Sprites) count += s ? 1 : 0;
        titles.push_back({path + "  (" + std::to_string(count) + " frames)", {Margin, y}});
        y += TitleHeight;
        float x = Margin, rowHeight = 0;
        for (auto& s : sheet->Sprites) {
            if (!s) continue;
            float w = s->Rectangle.width * Zoom, h = s->Rectangle.height * Zoom;
            if (x + w > PageWidth - Margin && x > Margin) {
                x = Margin;
                y += rowHeight + Gap;
                rowHeight = 0;
            }
            placed.push_back({s, {x, y, w, h}});
            x += w + Gap;
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight + 2 * Gap;
    }

    BackendConfig window;
    window.width = int(PageWidth);
    window.height = int(std::max(y + Margin, 64.0f));
    auto backend = MakeHeadlessBackend(window);
    if (!backend->IsOpen()) {
        std::fprintf(stderr, "art_sheet: no picture: %s\n", backend->Error().c_str());
        return 1;
    }
    auto& render = RenderSystem::Of(engine);
    render.SetBackend(std::move(backend));
    render.ClearColor = {0.16f, 0.16f, 0.19f, 1};
    const int layer = SortingLayers::Index("Default");
    render.AddDrawCallback([&](DrawList& list) {
        for (auto& p : placed) {
            // A checkerboard behind each frame.
            for (float cy = 0; cy < p.at.height; cy += 8)
                for (float cx = 0; cx < p.at.width; cx += 8) {
                    bool dark = (int(cx / 8) + int(cy / 8)) % 2 == 0;
                    list.FillRect(DrawSpace::Screen, {layer, 0, 0},
                                  {{p.at.x + cx, p.at.y + cy, std::min(8.0f, p.at.width - cx),
                                    std::min(8.0f, p.at.height - cy)},
                                   dark ? Color{0.30f, 0.30f, 0.34f, 1} : Color{0.38f, 0.38f, 0.42f, 1}});
                }
            QuadCommand q;
            q.texture = p.sprite->SourceTexture;
            q.source = p.sprite->Rectangle;
            q.position = {p.at.x, p.at.y};
            q.size = {p.at.width, p.at.height};
            q.pivot = {0, 0};
            list.Quad(DrawSpace::Screen, {layer, 1, 0}, std::move(q));
        }
        for (auto& t : titles)
            list.Text(DrawSpace::Screen, {layer, 2, 0}, {.text = t.text, .position = t.at, .pixelSize = 16});
    });
    engine.Frame(1.0f / 60);
    return render.SaveScreenshot(argv[1]) ? 0 : 1;
}
