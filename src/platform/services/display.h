#pragma once
// Screen and quality settings: the supported display modes, resolution, full screen,
// v-sync count, master texture limit, anti-aliasing samples and master volume. The window
// and renderer read these; anti-aliasing cannot change on a live renderer, so a new
// sample count is kept and takes effect at the next start (ActiveAntiAliasing stays).
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    std::string Text() const;  // "1920 x 1080 @ 60Hz"
    bool operator==(const DisplayMode&) const = default;
};

class Display : public EngineService {
public:
    explicit Display(Engine& engine);
    static Display& Of(Engine& engine) { return engine.Service<Display>(); }

    // Sorted by width, height, refresh rate, without duplicates. Headless runs (and runs
    // whose video driver reports none) get a fixed list, so they stay deterministic.
    const std::vector<DisplayMode>& Modes() const { return _modes; }
    static std::vector<DisplayMode> SortedModes(std::vector<DisplayMode> modes);
    static const std::vector<DisplayMode>& HeadlessModes();

    const DisplayMode& Resolution() const { return _resolution; }
    void SetResolution(int width, int height, bool fullscreen, int refreshRate);
    bool Fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen) { _fullscreen = fullscreen; }
    int VSyncCount() const { return _vSync; }
    void SetVSyncCount(int count);
    // 0: full-size textures; each step halves them.
    int TextureLimit() const { return _textureLimit; }
    void SetTextureLimit(int limit);
    int AntiAliasing() const { return _antiAliasing; }
    int ActiveAntiAliasing() const { return _activeAntiAliasing; }
    void SetAntiAliasing(int samples);
    float MasterVolume() const;
    void SetMasterVolume(float volume);

private:
    Engine& _engine;
    std::vector<DisplayMode> _modes;
    DisplayMode _resolution;
    bool _fullscreen = false;
    int _vSync = 1;
    int _textureLimit = 0;
    int _antiAliasing = 1;
    int _activeAntiAliasing = 1;
};

}  // namespace platform
