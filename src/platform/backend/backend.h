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

    virtual ~Backend() = default;
    // False when the backend could not start; Error() says why.
    virtual bool IsOpen() const = 0;
    virtual const std::string& Error() const = 0;
    virtual SDL_Renderer* Renderer() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool IsHeadless() const = 0;

    // Drains pending platform events into the handlers; a window close requests quit.
    virtual void PumpEvents() = 0;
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
    void Dispatch(const SDL_Event& event);
    bool _quit = false;

private:
    std::vector<std::pair<int, EventHandler>> _handlers;
    int _nextHandler = 1;
};

// The window backend; the headless one lives in backend/headless.
std::unique_ptr<Backend> MakeSdlBackend(const BackendConfig& config);
std::unique_ptr<Backend> MakeHeadlessBackend(const BackendConfig& config);

}  // namespace platform
