// The window backend: an SDL window with its renderer (GPU when there is one, v-sync on),
// the logical picture size kept whatever the window's size.
#include <SDL.h>

#include "platform/backend/backend.h"

namespace platform {

namespace {

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const BackendConfig& config) : Backend(config) {
        // On each early return _renderer stays null, so IsOpen() is false and Error() holds SDL's
        // text.
        if (!StartSdl()) return;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _width, _height, flags);
        if (!_window) {
            _error = SDL_GetError();
            return;
        }
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (_renderer) {
            _vsync = true;
        } else {
            // Without an accelerated renderer _vsync stays false, which makes Present() do the
            // pacing itself.
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!_renderer) {
            _error = SDL_GetError();
            return;
        }
        SDL_RenderSetLogicalSize(_renderer, _width, _height);
        _last = SDL_GetPerformanceCounter();
    }

    ~SdlBackend() override {
        // The renderer draws to the window, so it goes first; the base destructor shuts SDL down
        // after both.
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
    }

    bool IsHeadless() const override { return false; }

    void Present() override {
        SDL_RenderPresent(_renderer);
        if (_vsync) return;
        // Without v-sync, hold the target frame rate ourselves.
        Uint64 now = SDL_GetPerformanceCounter();
        double spent = double(now - _last) / double(SDL_GetPerformanceFrequency());
        // _last is the time of the latest FrameTime() call, so the wait covers the work done since
        // then. With 5 ms spent, 11.67 ms remain and the cast cuts that to a delay of 11 ms.
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }

    float FrameTime() override {
        Uint64 now = SDL_GetPerformanceCounter();
        // The first call has no earlier one to measure from, so it reports 1/60 s instead of the
        // time since the constructor.
        double dt = _first ? 1.0 / 60.0 : double(now - _last) / double(SDL_GetPerformanceFrequency());
        _first = false;
        _last = now;
        return static_cast<float>(dt);
    }

    SDL_Surface* Capture() override {
        int w = 0, h = 0;
        // Output size is in real pixels, so the capture follows the window and its display
        // scaling, not _width by _height.
        if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return nullptr;
        // Read the whole output, not the logical viewport.
        SDL_Rect viewport;
        SDL_RenderGetViewport(_renderer, &viewport);
        float sx = 1, sy = 1;
        SDL_RenderGetScale(_renderer, &sx, &sy);
        // With a logical size set, a null rectangle would read only the letterboxed picture area.
        SDL_RenderSetLogicalSize(_renderer, 0, 0);
        SDL_RenderSetScale(_renderer, 1, 1);
        int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
        // Restored before the result is checked, so a failed read also leaves the logical size in
        // place for the next drawing.
        SDL_RenderSetLogicalSize(_renderer, _width, _height);
        if (rc != 0) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        return s;
    }

private:
    SDL_Window* _window = nullptr;
    Uint64 _last = 0;
    bool _first = true;
    bool _vsync = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const BackendConfig& config) {
    return std::make_unique<SdlBackend>(config);
}

}  // namespace platform
