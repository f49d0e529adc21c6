#pragma once
// DejaVu Sans through SDL2_ttf, opened per pixel size on demand. Owns the TTF library's
// lifetime: TTF_Init on first use, every font closed and TTF_Quit when it goes.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontCache {
public:
    static constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the library or the font file is missing; Error() says why (logged once by callers).
    TTF_Font* Font(int pixelSize, bool bold);
    // Extent in pixels of the text at that size, with '\n' and optional wrapping.
    Vec2 Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth);
    // White text on transparent, RGBA32; null for empty text or on failure. The caller frees it.
    SDL_Surface* Render(std::string_view text, int pixelSize, bool bold, int wrapWidth);
    const std::string& Error() const { return _error; }

private:
    bool _initialised = false;
    bool _failed = false;
    std::string _error;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
};

}  // namespace platform
