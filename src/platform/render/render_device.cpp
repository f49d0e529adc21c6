/*
 * Draws a frame's DrawList through an SDL renderer. DrawAll clears the target and executes the
 * sorted entries in order, with one lighting pass slipped in before the first screen-space entry
 * so that those stay unlit. World positions go through the ViewTransform, which turns y-up units
 * into y-down pixels; screen-space ones are used as pixels directly. Uploads are cached by texture
 * id and rendered text by its content and size, and Collect frees the entries no longer in use.
 */
#include "platform/render/render_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/font_cache.h"
#include "platform/render/texture.h"

namespace platform {

namespace {
constexpr int GlowSize = 64;
constexpr std::uint64_t TextKeepFrames = 2;

// Clamps before scaling, as a value above 1 would wrap round in a byte; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.0f));
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// Pixels are 32-bit values with red in the top byte and alpha in the lowest. The caller owns the
// result, which is null for an empty size or when SDL can't create the texture.
SDL_Texture* Upload(SDL_Renderer* r, int w, int h, const std::uint32_t* pixels) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// SDL's software renderer misdraws a textured triangle much larger than its target (a sky
// drawn at twice its size showed as one narrow strip), so triangles that reach off the
// screen are cut to it first, carrying their colours and texture coordinates along.
SDL_Vertex LerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [&](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(mix(x, y))); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.color = {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
               mixByte(a.color.a, b.color.a)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    return v;
}

bool Inside(const SDL_Vertex& v, float w, float h) {
    return v.position.x >= 0 && v.position.x <= w && v.position.y >= 0 && v.position.y <= h;
}

// Appends the part of the triangle on the screen (0..w × 0..h) as a fan of triangles.
void AppendClipped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float w, float h,
                   std::vector<SDL_Vertex>& out) {
    if (Inside(a, w, h) && Inside(b, w, h) && Inside(c, w, h)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    // The polygon is cut by one screen edge at a time, each pass reading poly and writing next. It
    // stays convex and gains at most one corner per edge, so it ends with seven at most.
    std::vector<SDL_Vertex> poly{a, b, c}, next;
    // Each edge of the screen as "distance inside" of a vertex.
    const std::function<float(const SDL_Vertex&)> edges[] = {
        [](const SDL_Vertex& v) { return v.position.x; },
        [w](const SDL_Vertex& v) { return w - v.position.x; },
        [](const SDL_Vertex& v) { return v.position.y; },
        [h](const SDL_Vertex& v) { return h - v.position.y; },
    };
    for (const auto& inside : edges) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& p = poly[i];
            const SDL_Vertex& q = poly[(i + 1) % poly.size()];
            float dp = inside(p), dq = inside(q);
            if (dp >= 0) next.push_back(p);
            // The edge from p to q crosses the border: one distance is negative and the other is
            // not, so dp - dq can't be zero. With dp = 30 and dq = -10 the cut lies at 30 / 40 =
            // 0.75 of the way to q.
            if ((dp >= 0) != (dq >= 0)) next.push_back(LerpVertex(p, q, dp / (dp - dq)));
        }
        poly.swap(next);
        if (poly.size() < 3) return;
    }
    // A convex polygon can be fanned from its first corner: four corners give (0, 1, 2) and (0, 2,
    // 3).
    for (std::size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
}

}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer, FontCache& fonts) : _renderer(renderer), _fonts(fonts) {}

// SDL textures belong to their renderer, so the device has to be destroyed before the renderer is.
// The renderer itself is left to its owner.
RenderDevice::~RenderDevice() {
    for (auto& [id, t] : _textures) {
        if (t.normal) SDL_DestroyTexture(t.normal);
        if (t.silhouette) SDL_DestroyTexture(t.silhouette);
    }
    for (auto& [key, t] : _texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (_glow) SDL_DestroyTexture(_glow);
}

// Uploads a texture on first use and returns the cached copy afterwards. A failed upload leaves
// the slot null and is tried again at the next call.
SDL_Texture* RenderDevice::TextureFor(const Texture& texture, bool silhouette, bool* opaque) {
    auto& entry = _textures[texture.Id()];
    // A fresh weak pointer counts as expired, so a new entry gets its source here; Collect later
    // watches it to see when the texture is gone.
    if (entry.source.expired()) entry.source = texture.weak_from_this();
    SDL_Texture*& slot = silhouette ? entry.silhouette : entry.normal;
    if (opaque) *opaque = entry.opaque;
    if (slot) return slot;
    if (!silhouette) {
        entry.opaque = std::all_of(texture.Pixels().begin(), texture.Pixels().end(),
                                   [](std::uint32_t p) { return (p & 0xFFu) == 0xFFu; });
        // The flag was copied out before it was computed, so the first upload has to hand it over
        // again.
        if (opaque) *opaque = entry.opaque;
        slot = Upload(_renderer, texture.Width(), texture.Height(), texture.Pixels().data());
    } else {
        std::vector<std::uint32_t> solid(texture.Pixels().size());
        // White with the original alpha: 0x336699C0 becomes 0xFFFFFFC0, so a colour modulation
        // later paints the whole shape in that one colour.
        for (std::size_t i = 0; i < solid.size(); ++i) solid[i] = 0xFFFFFF00u | (texture.Pixels()[i] & 0xFFu);
        slot = Upload(_renderer, texture.Width(), texture.Height(), solid.data());
    }
    return slot;
}

SDL_Texture* RenderDevice::GlowTexture() {
    if (_glow) return _glow;
    std::vector<std::uint32_t> px(GlowSize * GlowSize);
    for (int y = 0; y < GlowSize; ++y)
        for (int x = 0; x < GlowSize; ++x) {
            float dx = (x + 0.5f) / GlowSize * 2 - 1, dy = (y + 0.5f) / GlowSize * 2 - 1;
            float f = mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            // Squaring softens the rim: halfway out f is 0.5 and the value 0.25, or byte 64.
            // Corners lie further than 1 from the centre and were clamped to 0.
            Uint8 v = ToByte(f * f);
            // Alpha is full throughout because additive blending scales colour by alpha; the
            // falloff sits in the colour alone.
            px[static_cast<std::size_t>(y * GlowSize + x)] = Texture::Pack(v, v, v, 255);
        }
    _glow = Upload(_renderer, GlowSize, GlowSize, px.data());
    return _glow;
}

int RenderDevice::DrawAll(const DrawList& list, const ViewTransform& view, Color clear, Color ambient,
                          const std::vector<PointLight>& lights) {
    ++_frame;
    _calls = 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(_renderer);
    // Lighting covers the whole target, so it must come after the world entries and before the
    // screen ones. A world entry sorted behind the first screen entry would be drawn unlit.
    bool lit = false;
    for (const DrawList::Entry* e : list.Sorted()) {
        if (!lit && e->space == DrawSpace::Screen) {
            Lighting(view, ambient, lights);
            lit = true;
        }
        Execute(list, *e, view);
    }
    if (!lit) Lighting(view, ambient, lights);
    return _calls;
}

void RenderDevice::Lighting(const ViewTransform& view, Color ambient, const std::vector<PointLight>& lights) {
    if (!(ambient.r >= 1 && ambient.g >= 1 && ambient.b >= 1)) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(_renderer, ToByte(ambient.r), ToByte(ambient.g), ToByte(ambient.b), 255);
        SDL_RenderFillRect(_renderer, nullptr);
        ++_calls;
    }
    if (lights.empty()) return;
    SDL_Texture* glow = GlowTexture();
    if (!glow) return;
    // Lights are added on top of the darkened picture, so they come after the multiply; before it
    // they would be dimmed too.
    SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
    for (const PointLight& l : lights) {
        Vec2 c = view.ToScreen(l.position);
        float r = l.radius * view.pixelsPerUnit;
        SDL_FRect dst{c.x - r, c.y - r, 2 * r, 2 * r};
        // Alpha acts as the light's strength: red 0.8 at alpha 0.5 gives 0.4, or byte 102.
        SDL_SetTextureColorMod(glow, ToByte(l.color.r * l.color.a), ToByte(l.color.g * l.color.a),
                               ToByte(l.color.b * l.color.a));
        SDL_RenderCopyF(_renderer, glow, nullptr, &dst);
        ++_calls;
    }
}

void RenderDevice::Execute(const DrawList& list, const DrawList::Entry& e, const ViewTransform& view) {
    switch (e.kind) {
        case DrawList::Kind::Quad:
            DrawQuad(list.QuadAt(e.index), e.space, view);
            break;
        case DrawList::Kind::Triangles:
            DrawTriangles(list.TrianglesAt(e.index), e.space, view);
            break;
        case DrawList::Kind::Rect:
            DrawRect(list.RectAt(e.index), e.space, view);
            break;
        case DrawList::Kind::Text:
            DrawText(list.TextAt(e.index), e.space, view);
            break;
    }
}

void RenderDevice::DrawQuad(const QuadCommand& q, DrawSpace space, const ViewTransform& view) {
    float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
    Vec2 at = q.position;
    SDL_FPoint center;
    SDL_FRect dst;
    if (space == DrawSpace::World) {
        w *= view.pixelsPerUnit;
        h *= view.pixelsPerUnit;
        at = view.ToScreen(at);
        // The world pivot is measured from the bottom while SDL measures from the top: pivot y 0
        // with h 32 gives 32, so the quad stands on its position.
        center = {q.pivot.x * w, (1 - q.pivot.y) * h};
    } else {
        center = {q.pivot.x * w, q.pivot.y * h};
    }
    dst = {at.x - center.x, at.y - center.y, w, h};
    if (space == DrawSpace::World && q.snapToPixels && q.rotation == 0) {
        // The edges from the world rectangle, rounded each on its own: a neighbour's shared edge
        // is the same world value and so the same pixel. (Rounding x and width apart would
        // open or overlap a pixel between neighbours.)
        const float sx = std::fabs(q.size.x), sy = std::fabs(q.size.y);
        const Vec2 bottomLeft{q.position.x - q.pivot.x * sx, q.position.y - q.pivot.y * sy};
        const Vec2 topLeft = view.ToScreen({bottomLeft.x, bottomLeft.y + sy});
        const Vec2 bottomRight = view.ToScreen({bottomLeft.x + sx, bottomLeft.y});
        // With screen edges at 10.4, 20.7 and 31 the first quad gets x 10 and width 11, the next x
        // 21 and width 10. A quad whose two edges round to one pixel is dropped below.
        const float left = std::round(topLeft.x), top = std::round(topLeft.y);
        dst = {left, top, std::round(bottomRight.x) - left, std::round(bottomRight.y) - top};
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    // For a pivot inside the quad no corner is further away than the diagonal, at most 1.42 times
    // the longer side, so this bound holds whatever the rotation.
    float reach = std::max(w, h) * 1.5f;
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > view.width || at.y - reach > view.height)
        return;
    if (!q.texture) {
        if (q.rotation == 0) {
            SDL_SetRenderDrawBlendMode(_renderer, ToSdl(q.blend));
            SDL_SetRenderDrawColor(_renderer, ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b),
                                   ToByte(q.color.a));
            SDL_RenderFillRectF(_renderer, &dst);
            ++_calls;
            return;
        }
        // Rotated solid quads go through geometry.
        float s, c;
        // Negated because positive rotation is counter-clockwise, while these formulas turn
        // clockwise with y down; the textured path passes -q.rotation to SDL for the same reason.
        mathf::SinCosDegrees(-q.rotation, s, c);
        SDL_Color col{ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
        SDL_Vertex v[4];
        const float cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i) {
            float lx = cx[i] - center.x, ly = cy[i] - center.y;
            v[i].position = {at.x + lx * c - ly * s, at.y + lx * s + ly * c};
            v[i].color = col;
            v[i].tex_coord = {0, 0};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(q.blend));
        SDL_RenderGeometry(_renderer, nullptr, v, 4, idx, 6);
        ++_calls;
        return;
    }
    bool opaque = false;
    SDL_Texture* tex = TextureFor(*q.texture, q.silhouette, &opaque);
    if (!tex) return;
    // Blending opaque pixels changes nothing but costs a lot in software.
    bool plain = opaque && !q.silhouette && q.blend == BlendMode::Alpha && q.color.a >= 1;
    SDL_Rect src{static_cast<int>(q.source.x), static_cast<int>(q.source.y), static_cast<int>(q.source.width),
                 static_cast<int>(q.source.height)};
    bool whole = q.source.width <= 0 || q.source.height <= 0;
    // Blend mode and modulation stay on the cached SDL texture, which other commands share, so
    // they are set again before each copy.
    SDL_SetTextureBlendMode(tex, plain ? SDL_BLENDMODE_NONE : ToSdl(q.blend));
    SDL_SetTextureColorMod(tex, ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b));
    SDL_SetTextureAlphaMod(tex, ToByte(q.color.a));
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // The plain copy is much cheaper than the rotating one on the software renderer.
    if (flip == 0 && q.rotation == 0) {
        SDL_RenderCopyF(_renderer, tex, whole ? nullptr : &src, &dst);
        ++_calls;
        return;
    }
    SDL_RenderCopyExF(_renderer, tex, whole ? nullptr : &src, &dst, -q.rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
    ++_calls;
}

void RenderDevice::DrawTriangles(const TrianglesCommand& t, DrawSpace space, const ViewTransform& view) {
    if (t.vertices.size() < 3) return;
    std::vector<SDL_Vertex> v(t.vertices.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vertex2D& s = t.vertices[i];
        Vec2 p = space == DrawSpace::World ? view.ToScreen(s.position) : s.position;
        v[i].position = {p.x, p.y};
        v[i].color = {ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), ToByte(s.color.a)};
        v[i].tex_coord = {s.uv.x, s.uv.y};
    }
    SDL_Texture* tex = t.texture ? TextureFor(*t.texture, t.silhouette) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, ToSdl(t.blend));
        // Clears the tint a quad may have left on this texture; here the vertices carry the
        // colour.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(t.blend));
    }
    std::vector<int> indices;
    if (t.indices.empty()) {
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            indices.insert(indices.end(), {static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2)});
    } else {
        for (int i : t.indices)
            if (i >= 0 && static_cast<std::size_t>(i) < v.size()) indices.push_back(i);
        // Cuts the list to whole triangles, 8 indices to 6, since the clipping loop reads three at
        // a time.
        indices.resize(indices.size() / 3 * 3);
    }
    std::vector<SDL_Vertex> clipped;
    clipped.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); i += 3)
        AppendClipped(v[static_cast<std::size_t>(indices[i])], v[static_cast<std::size_t>(indices[i + 1])],
                      v[static_cast<std::size_t>(indices[i + 2])], view.width, view.height, clipped);
    if (!clipped.empty())
        SDL_RenderGeometry(_renderer, tex, clipped.data(), static_cast<int>(clipped.size()), nullptr, 0);
    ++_calls;
}

void RenderDevice::DrawRect(const RectCommand& r, DrawSpace space, const ViewTransform& view) {
    SDL_FRect dst;
    if (space == DrawSpace::World) {
        // The rectangle's origin is its bottom-left in the world, so its top edge yMax becomes y
        // on the screen.
        Vec2 tl = view.ToScreen({r.rect.x, r.rect.yMax()});
        dst = {tl.x, tl.y, r.rect.width * view.pixelsPerUnit, r.rect.height * view.pixelsPerUnit};
    } else {
        dst = {r.rect.x, r.rect.y, r.rect.width, r.rect.height};
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(r.blend));
    SDL_SetRenderDrawColor(_renderer, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b),
                           ToByte(r.color.a));
    SDL_RenderFillRectF(_renderer, &dst);
    ++_calls;
}

void RenderDevice::DrawText(const TextCommand& t, DrawSpace space, const ViewTransform& view) {
    if (t.text.empty()) return;
    float scale = space == DrawSpace::World ? view.pixelsPerUnit : 1.0f;
    // Rounded to whole pixels, so small zoom changes can reuse the same cached text. A size of 0.5
    // units at 32 pixels per unit asks for 16.
    int size = static_cast<int>(std::lround(t.pixelSize * scale));
    int wrap = static_cast<int>(std::lround(t.wrapWidth * scale));
    if (size < 1) return;
    // Colour is not part of the key, as it is applied when drawing; text that only changes colour
    // needs no new texture.
    auto key = std::make_tuple(t.text, size, t.bold, wrap);
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        CachedText entry;
        if (SDL_Surface* s = _fonts.Render(t.text, size, t.bold, wrap)) {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, s);
            entry.width = s->w;
            entry.height = s->h;
            SDL_FreeSurface(s);
        }
        // A failed rendering is stored as well, with a null texture, so it isn't repeated on each
        // frame.
        it = _texts.emplace(key, entry).first;
    }
    it->second.lastUsed = _frame;
    if (!it->second.texture) return;
    Vec2 at = space == DrawSpace::World ? view.ToScreen(t.position) : t.position;
    SDL_FRect dst{at.x, at.y, float(it->second.width), float(it->second.height)};
    SDL_SetTextureBlendMode(it->second.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(it->second.texture, ToByte(t.color.r), ToByte(t.color.g), ToByte(t.color.b));
    SDL_SetTextureAlphaMod(it->second.texture, ToByte(t.color.a));
    SDL_RenderCopyF(_renderer, it->second.texture, nullptr, &dst);
    ++_calls;
}

// DrawAll frees nothing itself, so both caches grow until this is called. Uploads go once their
// source texture is dead, texts by age.
void RenderDevice::Collect() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            if (it->second.normal) SDL_DestroyTexture(it->second.normal);
            if (it->second.silhouette) SDL_DestroyTexture(it->second.silhouette);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _texts.begin(); it != _texts.end();) {
        // A text last drawn in frame 10 survives through frame 12 and goes at frame 13. lastUsed
        // is never ahead of _frame, so the difference can't be negative.
        if (_frame - it->second.lastUsed > TextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
