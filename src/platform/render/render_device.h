#pragma once
// Executes sorted draw commands on an SDL renderer: texture and text caches, the world-to-
// screen mapping and the lighting pass. Internal to the render module.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class FontCache;
class Texture;

struct ViewTransform {
    Vec2 center{};
    float pixelsPerUnit = 1;
    float width = 960;
    float height = 540;
    Vec2 ToScreen(Vec2 w) const {
        return {width / 2 + (w.x - center.x) * pixelsPerUnit, height / 2 - (w.y - center.y) * pixelsPerUnit};
    }
};

struct PointLight {
    Vec2 position;
    float radius;
    Color color;
};

class RenderDevice {
public:
    RenderDevice(SDL_Renderer* renderer, FontCache& fonts);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Clears, draws the list (world, lighting, screen) and returns the number of draw calls.
    int DrawAll(const DrawList& list, const ViewTransform& view, Color clear, Color ambient,
                const std::vector<PointLight>& lights);
    // Forgets textures whose pictures are gone and text not drawn lately.
    void Collect();

private:
    void Execute(const DrawList& list, const DrawList::Entry& e, const ViewTransform& view);
    void DrawQuad(const QuadCommand& q, DrawSpace space, const ViewTransform& view);
    void DrawTriangles(const TrianglesCommand& t, DrawSpace space, const ViewTransform& view);
    void DrawRect(const RectCommand& r, DrawSpace space, const ViewTransform& view);
    void DrawText(const TextCommand& t, DrawSpace space, const ViewTransform& view);
    void Lighting(const ViewTransform& view, Color ambient, const std::vector<PointLight>& lights);
    SDL_Texture* TextureFor(const Texture& texture, bool silhouette, bool* opaque = nullptr);
    SDL_Texture* GlowTexture();

    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* normal = nullptr;
        SDL_Texture* silhouette = nullptr;
        bool opaque = false;  // every pixel fully opaque: plain copies need no blending
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* _renderer;
    FontCache& _fonts;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;
    std::map<std::tuple<std::string, int, bool, int>, CachedText> _texts;
    SDL_Texture* _glow = nullptr;
    std::uint64_t _frame = 0;
    int _calls = 0;
};

}  // namespace platform
