/*
 * Collects the display modes once at construction and then holds the screen and quality settings
 * that others read. The setters bring values into range and store them without touching a window.
 * Master volume is the exception: it is not stored here but passed through to the audio system.
 */
#include "platform/services/display.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>

#include "platform/audio/audio_system.h"

namespace platform {

std::string DisplayMode::Text() const {
    return std::to_string(width) + " x " + std::to_string(height) + " @ " + std::to_string(refreshRate) + "Hz";
}

std::vector<DisplayMode> Display::SortedModes(std::vector<DisplayMode> modes) {
    // Covers the same three fields as DisplayMode's equality, so equal modes end up side by side,
    // which std::unique needs to drop them.
    auto key = [](const DisplayMode& m) { return std::tuple(m.width, m.height, m.refreshRate); };
    std::sort(modes.begin(), modes.end(), [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

const std::vector<DisplayMode>& Display::HeadlessModes() {
    static const std::vector<DisplayMode> modes = {
        {1024, 768, 60}, {1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    return modes;
}

Display::Display(Engine& engine) : _engine(engine), _fullscreen(engine.Config().fullscreen) {
    std::vector<DisplayMode> found;
    if (!engine.Config().headless && SDL_WasInit(SDL_INIT_VIDEO)) {
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) found.push_back({m.w, m.h, m.refresh_rate});
        }
    }
    // The fixed list is already in sorted order, and it guarantees that there is a last entry to
    // take below.
    _modes = found.empty() ? HeadlessModes() : SortedModes(std::move(found));
    // The last mode is the widest, with height and then refresh rate breaking ties; the fixed list
    // gives 1920 x 1080 @ 60Hz.
    _resolution = _modes.back();
}

void Display::SetResolution(int width, int height, bool fullscreen, int refreshRate) {
    if (width <= 0 || height <= 0) return;
    // The size need not be one of the listed modes, and a negative refresh rate becomes 0.
    _resolution = {width, height, std::max(0, refreshRate)};
    _fullscreen = fullscreen;
}

void Display::SetVSyncCount(int count) { _vSync = std::clamp(count, 0, 4); }
void Display::SetTextureLimit(int limit) { _textureLimit = std::clamp(limit, 0, 3); }
void Display::SetAntiAliasing(int samples) { _antiAliasing = std::clamp(samples, 1, 16); }

float Display::MasterVolume() const {
    auto* audio = _engine.FindService<AudioSystem>();
    // Reports full volume while there is no audio system.
    return audio ? audio->MasterVolume() : 1.0f;
}

void Display::SetMasterVolume(float volume) { AudioSystem::Of(_engine).SetMasterVolume(volume); }

}  // namespace platform
