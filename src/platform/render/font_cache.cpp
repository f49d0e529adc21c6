/*
 * Opens fonts on demand, caches them by size and weight, and uses them to render or measure text.
 * Render and Measure both go through Font, which starts the library on first use and records the
 * first failure.
 */
#include "platform/render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

namespace {
constexpr int MinPixelSize = 4;
constexpr int MaxPixelSize = 256;
}  // namespace

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
    _fonts.clear();
    if (_initialised) TTF_Quit();
}

TTF_Font* FontCache::Font(int pixelSize, bool bold) {
    // Clamped before the key is made, so sizes 2 and 4 share one cached font.
    pixelSize = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    // After one failure nothing more is opened, in either weight, which saves a retry on every
    // call. Fonts already cached are still returned by the lookup above.
    if (_failed) return nullptr;
    if (!_initialised) {
        if (TTF_Init() != 0) {
            _failed = true;
            _error = std::string("text is off: ") + TTF_GetError();
            return nullptr;
        }
        _initialised = true;
    }
    TTF_Font* font = TTF_OpenFont(bold ? BoldPath : RegularPath, pixelSize);
    if (!font) {
        _failed = true;
        _error = std::string("text is off: ") + TTF_GetError();
        return nullptr;
    }
    _fonts[key] = font;
    return font;
}

SDL_Surface* FontCache::Render(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    // A string_view need not end in a zero byte, which the C call needs.
    std::string s(text);
    SDL_Color white{255, 255, 255, 255};
    // Wrapped rendering also honours '\n'; a width of 0 wraps on newlines only.
    SDL_Surface* raw =
        TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!raw) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return out;
}

Vec2 FontCache::Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty()) return {};
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    if (wrapWidth > 0) {
        // The wrapped extent is taken from a real rendering, so this path costs as much as drawing
        // the text.
        SDL_Surface* s = Render(text, pixelSize, bold, wrapWidth);
        if (!s) return {};
        Vec2 size{float(s->w), float(s->h)};
        SDL_FreeSurface(s);
        return size;
    }
    int lines = 0;
    int widest = 0;
    std::size_t start = 0;
    // With <= a trailing newline counts as one more, empty line: "a\n" measures two lines high.
    while (start <= text.size()) {
        auto nl = text.find('\n', start);
        std::string line(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {float(widest), float(lines * TTF_FontLineSkip(font))};
}

}  // namespace platform
