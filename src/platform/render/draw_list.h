#pragma once
// The drawing layer: every renderer, the UI and debug drawing queue commands here during
// the render phase, and the render system draws them sorted.
//
// Spaces. World: units, y up, through the main camera. Screen: pixels of the logical
// picture (RenderSystem::ScreenSize(), 960 × 540 by default), y down, origin top-left.
//
// Sort order. All world commands first, by sorting layer (SortingLayers), order in layer,
// then z (larger z is farther away and draws first), then submission order. Then the
// lighting pass (ambient multiply, additive point lights) over the world. Then all screen
// commands by the same key (the UI passes its sibling order as `order`).
//
// Nothing here touches SDL: a DrawList is plain data, so it also works without a backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Texture;

enum class DrawSpace : std::uint8_t { World, Screen };
enum class BlendMode : std::uint8_t { Alpha, Add, Multiply };

struct DrawOrder {
    int layer = 0;  // SortingLayers::Index(name); "Default" is 0
    int order = 0;  // order in layer
    float z = 0;    // larger = farther = drawn first
};

struct Vertex2D {
    Vec2 position;  // in the command's space
    Color color = Color::White();
    Vec2 uv;  // 0..1 across the texture (ignored without a texture)
};

// A textured rectangle. `position` is where the pivot lands; `pivot` is a fraction of the
// quad measured from its bottom-left in world space and from its top-left in screen space.
struct QuadCommand {
    std::shared_ptr<const Texture> texture;  // null: a solid quad in `color`
    Rect source{};                           // pixels in the texture, top-left origin; empty: all of it
    Vec2 position{};
    Vec2 size{1, 1};  // world units or screen pixels
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0;  // degrees, counter-clockwise as seen
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    bool silhouette = false;  // one colour with the texture's alpha
    BlendMode blend = BlendMode::Alpha;
    // World space, unrotated: the edges land on whole pixels, so that quads sharing an edge in
    // the world share it on screen too (tiles and sprites: no hairline gaps at fractional zoom).
    bool snapToPixels = false;
};

// Triangles with per-vertex colours (SDL_RenderGeometry). No indices: every three vertices.
struct TrianglesCommand {
    std::shared_ptr<const Texture> texture;
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;  // optional; when given, each three indices make a triangle
    bool silhouette = false;
    BlendMode blend = BlendMode::Alpha;
};

// A filled axis-aligned rectangle: x, y is the bottom-left in world space, top-left on screen.
struct RectCommand {
    Rect rect{};
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
};

// Text in DejaVu Sans. `position` is the top-left of the text block. In world space
// `pixelSize` is the line height in world units.
struct TextCommand {
    std::string text;  // UTF-8; '\n' breaks lines
    Vec2 position{};
    float pixelSize = 16;
    Color color = Color::White();
    bool bold = false;
    float wrapWidth = 0;  // 0: no wrapping; same unit as pixelSize
    bool debug = false;   // drawn by the debug drawing (--debug-draw), not by the game
};

class DrawList {
public:
    void Quad(DrawSpace space, const DrawOrder& order, QuadCommand quad);
    void Triangles(DrawSpace space, const DrawOrder& order, TrianglesCommand triangles);
    void FillRect(DrawSpace space, const DrawOrder& order, RectCommand rect);
    void Text(DrawSpace space, const DrawOrder& order, TextCommand text);

    enum class Kind : std::uint8_t { Quad, Triangles, Rect, Text };
    struct Entry {
        Kind kind;
        DrawSpace space;
        DrawOrder order;
        std::uint32_t sequence;
        std::uint32_t index;  // into the list of its kind
    };
    // Sorted by space, then the sort order above.
    std::vector<const Entry*> Sorted() const;
    const std::vector<Entry>& Entries() const { return _entries; }
    const QuadCommand& QuadAt(std::uint32_t i) const { return _quads[i]; }
    const TrianglesCommand& TrianglesAt(std::uint32_t i) const { return _triangles[i]; }
    const RectCommand& RectAt(std::uint32_t i) const { return _rects[i]; }
    const TextCommand& TextAt(std::uint32_t i) const { return _texts[i]; }
    std::size_t Size() const { return _entries.size(); }
    void Clear();

private:
    void Add(Kind kind, DrawSpace space, const DrawOrder& order, std::size_t index);
    std::vector<Entry> _entries;
    std::vector<QuadCommand> _quads;
    std::vector<TrianglesCommand> _triangles;
    std::vector<RectCommand> _rects;
    std::vector<TextCommand> _texts;
};

}  // namespace platform
