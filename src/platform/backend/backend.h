#pragma once
// Where frames go: a window on a screen, or an off-screen surface for headless runs. Both
// hand the render system an SDL renderer, so the same drawing code serves both and a
// headless screenshot is the picture a player sees.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace platform {

struct BackendConfig {
    std::string title = "Dez";
    int width = 960;  // logical size of the picture, in pixels
    int height = 540;
    bool fullscreen = false;
};

class Backend {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    explicit Backend(const BackendConfig& config) : _width(config.width), _height(config.height) {}
    // Shuts the SDL subsystems down once the last user is gone.
    virtual ~Backend();
    // False when the backend could not start; Error() says why.
    bool IsOpen() const { return _renderer != nullptr; }
    const std::string& Error() const { return _error; }
    SDL_Renderer* Renderer() const { return _renderer; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    virtual bool IsHeadless() const = 0;

    // Drains pending platform events into the handlers; a window close requests quit.
    void PumpEvents();
    bool QuitRequested() const { return _quit; }
    // Shows the finished picture (waits for v-sync on a window).
    virtual void Present() = 0;
    // Seconds since the previous call: exactly 1/60 headless, measured on a window.
    virtual float FrameTime() = 0;
    // A copy of the current picture in RGBA32; null on failure. The caller frees it.
    virtual SDL_Surface* Capture() = 0;

    int AddEventHandler(EventHandler handler);
    void RemoveEventHandler(int id);

protected:
    // Starts SDL's video and event subsystems; false (with Error() set) on failure.
    bool StartSdl();
    void Dispatch(const SDL_Event& event);
    SDL_Renderer* _renderer = nullptr;  // destroyed by the derived backend
    std::string _error;
    int _width;
    int _height;
    bool _quit = false;

private:
    bool _sdlUp = false;
    std::vector<std::pair<int, EventHandler>> _handlers;
    int _nextHandler = 1;
};

// The window backend; the headless one lives in backend/headless.
std::unique_ptr<Backend> MakeSdlBackend(const BackendConfig& config);
std::unique_ptr<Backend> MakeHeadlessBackend(const BackendConfig& config);

}  // namespace platform
