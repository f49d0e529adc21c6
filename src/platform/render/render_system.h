#pragma once
// The render system: an engine service that, in the render phase of each frame, sends the
// visibility reports, collects the frame's draw commands (scene renderers, then the draw
// callbacks of other modules such as the UI) and draws them sorted through the backend.
// Without a backend it still does the visibility reports and skips the drawing.
//
//   auto& rs = RenderSystem::Of(engine);
//   int id = rs.AddDrawCallback([](DrawList& list) {
//       list.FillRect(DrawSpace::Screen, {SortingLayers::Index("Overlay"), 0, 0},
//                     {{10, 10, 200, 40}, {0, 0, 0, 0.5f}});
//       list.Text(DrawSpace::Screen, {SortingLayers::Index("Overlay"), 1, 0},
//                 {.text = "Score", .position = {16, 14}, .pixelSize = 24});
//   });
//   rs.RemoveDrawCallback(id);
//
// Platform events are pumped at the start of each frame (this service runs first) and go
// to the handlers added with GetBackend()->AddEventHandler.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"

namespace platform {

class Camera;
class Renderer;
class Light2D;
class RenderDevice;
struct RenderSystemFonts;

class RenderSystem : public EngineService {
public:
    static RenderSystem& Of(Engine& engine) { return engine.Service<RenderSystem>(); }

    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    int Order() const override { return -100; }
    void OnFrameBegin() override;
    void OnRender() override;
    void OnSceneUnloaded() override;

    // --- backend ------------------------------------------------------------------
    void SetBackend(std::unique_ptr<Backend> backend);
    Backend* GetBackend() const { return _backend.get(); }
    // The logical picture size in pixels (the backend's, or 960 × 540 without one).
    Vec2 ScreenSize() const;

    // --- drawing ------------------------------------------------------------------
    int AddDrawCallback(std::function<void(DrawList&)> callback);
    void RemoveDrawCallback(int id);
    // Text extent in the unit of pixelSize (screen pixels for screen-space text).
    Vec2 MeasureText(std::string_view text, float pixelSize, bool bold = false, float wrapWidth = 0);
    // The background colour the picture is cleared to.
    Color ClearColor = {0.12f, 0.14f, 0.20f, 1};
    int DrawCallsLastFrame() const { return _drawCalls; }
    // --debug-draw: every sprite's frame number, the collider outlines and the rays cast this
    // frame, over the picture. Off by default: nothing of it is in the draw list then.
    bool DebugDraw = false;
    // The commands of the last frame drawn (or built, without a backend).
    const DrawList& LastDrawList() const { return _list; }

    // --- lighting -----------------------------------------------------------------
    // The scene is multiplied by colour × intensity; intensity 0 makes it black.
    void SetAmbientLight(Color color, float intensity) {
        _ambient = color;
        _ambientIntensity = intensity;
    }
    Color AmbientColor() const { return _ambient; }
    float AmbientIntensity() const { return _ambientIntensity; }

    // --- cameras ------------------------------------------------------------------
    // The object tagged "MainCamera" with a Camera, else the first active camera.
    Camera* MainCamera() const;
    // What the main camera sees in world units; empty without a camera.
    Rect ViewRect() const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    float Aspect() const;

    // --- screenshots --------------------------------------------------------------
    // Saved as PNG right after the next frame is drawn.
    void RequestScreenshot(std::string path);
    // Draws the last frame's commands again and saves them now. False (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);

    // --- for the render module's own components -----------------------------------
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Light2D& light);
    Engine& GetEngine() const { return _engine; }

private:
    void SweepRenderers();
    void ReportVisibility(const Rect& view, bool haveCamera);
    void BuildDrawList(const Rect& view);
    void AddDebugDrawing(const Rect& view);
    void DrawFrame();
    bool SaveCapture(const std::string& path);

    Engine& _engine;
    mutable Ref<Camera> _taggedCamera;  // the last main camera found by its tag
    std::unique_ptr<Backend> _backend;
    std::unique_ptr<RenderSystemFonts> _fonts;
    std::unique_ptr<RenderDevice> _device;
    // In registration order; a renderer leaves it in its (final) OnDestroy, so no pointer
    // here outlives its renderer, and the visibility pass reads no life tokens.
    std::vector<Renderer*> _renderers;
    std::vector<Ref<Light2D>> _lights;
    std::vector<std::pair<int, std::function<void(DrawList&)>>> _callbacks;
    int _nextCallback = 1;
    DrawList _list;
    Color _ambient = Color::White();
    float _ambientIntensity = 1;
    std::string _pendingScreenshot;
    int _drawCalls = 0;
    bool _swept = true;  // no emptied slot since the last sweep
    bool _fontErrorLogged = false;
};

}  // namespace platform
