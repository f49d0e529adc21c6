// The headless backend: SDL's dummy video driver, no window, a software renderer drawing
// into a surface, and a frame time of exactly 1/60 s so runs repeat bit for bit.
#include <SDL.h>

#include "platform/backend/backend.h"

namespace platform {

namespace {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(const BackendConfig& config) : Backend(config) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (!StartSdl()) return;
        _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!_surface) {
            _error = SDL_GetError();
            return;
        }
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_renderer) _error = SDL_GetError();
    }

    ~HeadlessBackend() override {
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }

    // Only events pushed by the program itself (scripted input) arrive in PumpEvents.
    bool IsHeadless() const override { return true; }

    void Present() override { SDL_RenderPresent(_renderer); }
    float FrameTime() override { return 1.0f / 60.0f; }

    SDL_Surface* Capture() override {
        SDL_RenderFlush(_renderer);
        return SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGBA32, 0);
    }

private:
    SDL_Surface* _surface = nullptr;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const BackendConfig& config) {
    return std::make_unique<HeadlessBackend>(config);
}

}  // namespace platform
