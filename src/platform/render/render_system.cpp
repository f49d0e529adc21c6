/*
 * Carries a frame from scene to screen. OnFrameBegin pumps the backend's events; OnRender then
 * marks which renderers meet the camera's view, lets those and the draw callbacks fill _list, and
 * has the device execute it before a capture and the present. The order matters, because
 * BuildDrawList relies on the _visible flags that ReportVisibility has just set. The list stays
 * filled until the next build, so SaveScreenshot can draw it again. Without a backend or a camera,
 * fixed defaults keep the coordinate conversions working.
 */
#include "platform/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/font_cache.h"
#include "platform/render/light_2d.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/render/sorting_layers.h"
#include "platform/services/file_io.h"

namespace platform {

namespace {
constexpr Vec2 DefaultScreen{960, 540};
// Half the visible height in world units when there is no camera: 540 pixels over 20 units gives
// 27 pixels per unit.
constexpr float DefaultOrthographicSize = 10;
// Counted in frames.
constexpr std::uint64_t CollectEvery = 60;
}  // namespace

// Fonts outlive the device that caches text drawn with them.
struct RenderSystemFonts {
    FontCache cache;
};
// Made on first use, so text can be measured before a backend is set or without one.
static FontCache& Fonts(std::unique_ptr<RenderSystemFonts>& f) {
    if (!f) f = std::make_unique<RenderSystemFonts>();
    return f->cache;
}

RenderSystem::RenderSystem(Engine& engine) : _engine(engine) {}

// The device refers to both the font cache and the backend's SDL renderer, so it goes before
// either of them.
RenderSystem::~RenderSystem() {
    _device.reset();
    _list.Clear();
    _fonts.reset();
    _backend.reset();
}

// The old device must go before the backend whose renderer it points to. With a null or closed
// backend _device stays null, which OnRender takes as the sign to skip drawing.
void RenderSystem::SetBackend(std::unique_ptr<Backend> backend) {
    _device.reset();
    _backend = std::move(backend);
    if (_backend && _backend->IsOpen() && _backend->Renderer())
        _device = std::make_unique<RenderDevice>(_backend->Renderer(), Fonts(_fonts));
}

Vec2 RenderSystem::ScreenSize() const {
    if (_backend && _backend->IsOpen()) return {float(_backend->Width()), float(_backend->Height())};
    return DefaultScreen;
}

// A picture of zero height would divide by zero, so it counts as 16:9.
float RenderSystem::Aspect() const {
    Vec2 s = ScreenSize();
    return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

// Ids count up from 1 and are not reused after a removal. Callbacks run in the order they were
// added.
int RenderSystem::AddDrawCallback(std::function<void(DrawList&)> callback) {
    int id = _nextCallback++;
    _callbacks.emplace_back(id, std::move(callback));
    return id;
}

void RenderSystem::RemoveDrawCallback(int id) {
    std::erase_if(_callbacks, [id](const auto& c) { return c.first == id; });
}

Vec2 RenderSystem::MeasureText(std::string_view text, float pixelSize, bool bold, float wrapWidth) {
    // Measured at a whole pixel size and scaled back, so world-space sizes work too.
    float scale = pixelSize >= 8 ? 1.0f : 32.0f / std::max(pixelSize, 1e-3f);
    // A size of 0.5 gives scale 64, so the text is measured at 32 pixels and the extent divided by
    // 64; a wrap width of 3 becomes 192 on the way in. From 8 upwards the scale is 1 and the size
    // is only rounded.
    int px = static_cast<int>(std::lround(pixelSize * scale));
    int wrap = static_cast<int>(std::lround(wrapWidth * scale));
    Vec2 m = Fonts(_fonts).Measure(text, px, bold, wrap);
    return m / scale;
}

Camera* RenderSystem::MainCamera() const {
    // Asked several times a frame: the tagged camera of the last answer, while it still
    // qualifies, saves a walk over every object of the scene.
    if (Camera* c = _taggedCamera.Get();
        c && c->IsActiveAndEnabled() && !c->GetObject().IsPendingDestroy() && c->GetObject().CompareTag("MainCamera"))
        return c;
    _taggedCamera.Reset();
    if (Object* o = _engine.FindWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) {
            _taggedCamera = c;
            return c;
        }
    // A camera found here is not remembered, so the search repeats on each call until a tagged one
    // qualifies.
    for (Camera* c : _engine.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

Rect RenderSystem::ViewRect() const {
    Camera* c = MainCamera();
    return c ? c->ViewRect() : Rect{};
}

// The fallback puts the world origin at the screen centre and turns y over: at 960 by 540, world
// (1, 1) lands on (507, 243). ScreenToWorld undoes the same steps.
Vec2 RenderSystem::WorldToScreen(Vec2 world) const {
    if (Camera* c = MainCamera()) return c->WorldToScreen(world);
    Vec2 s = ScreenSize();
    float k = s.y / (2 * DefaultOrthographicSize);
    return {s.x / 2 + world.x * k, s.y / 2 - world.y * k};
}

Vec2 RenderSystem::ScreenToWorld(Vec2 p) const {
    if (Camera* c = MainCamera()) return c->ScreenToWorld(p);
    Vec2 s = ScreenSize();
    float k = s.y / (2 * DefaultOrthographicSize);
    return {(p.x - s.x / 2) / k, -(p.y - s.y / 2) / k};
}

// Each renderer knows its slot, so leaving is constant time however many a layout placed;
// the emptied slots are swept once per frame and at scene unload.
void RenderSystem::Register(Renderer& renderer) {
    // A second call changes nothing, so a renderer never holds two slots.
    if (renderer._registered) return;
    renderer._registered = true;
    renderer._slot = _renderers.size();
    _renderers.push_back(&renderer);
}

// The slot is emptied rather than erased, so the other renderers' slot numbers stay right and a
// loop over the list does not shift under its index.
void RenderSystem::Unregister(Renderer& renderer) {
    if (!renderer._registered) return;
    renderer._registered = false;
    if (renderer._slot < _renderers.size() && _renderers[renderer._slot] == &renderer) {
        _renderers[renderer._slot] = nullptr;
        _swept = false;
    }
}

// Closes the gaps in place and keeps registration order, renumbering as it goes: from {A, null,
// C}, C moves to place 1 and its _slot becomes 1.
void RenderSystem::SweepRenderers() {
    if (_swept) return;
    _swept = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* r = _renderers[i];
        if (!r) continue;
        r->_slot = kept;
        if (kept != i) _renderers[kept] = _renderers[i];
        ++kept;
    }
    _renderers.resize(kept);
}

// Lights have no matching Unregister: DrawFrame passes over references that have gone null, and
// OnSceneUnloaded erases them.
void RenderSystem::Register(Light2D& light) {
    _lights.emplace_back(light);
}

void RenderSystem::OnSceneUnloaded() {
    // Forces the sweep whatever the flag says.
    _swept = false;
    SweepRenderers();
    std::erase_if(_lights, [](const Ref<Light2D>& l) { return !l; });
}

void RenderSystem::OnFrameBegin() {
    if (!_backend) return;
    _backend->PumpEvents();
    if (_backend->QuitRequested()) _engine.RequestQuit();
}

void RenderSystem::OnRender() {
    Camera* camera = MainCamera();
    Rect view = camera ? camera->ViewRect() : Rect{};
    // Comes before the device check, so visibility is reported even when nothing can be drawn.
    ReportVisibility(view, camera != nullptr);
    if (!_device) return;
    BuildDrawList(view);
    DrawFrame();
    // Captured before Present, since SDL does not promise that the back buffer keeps its contents
    // afterwards. The request is cleared even if saving fails, so it is not retried each frame.
    if (!_pendingScreenshot.empty()) {
        SaveCapture(_pendingScreenshot);
        _pendingScreenshot.clear();
    }
    _backend->Present();
    if (_engine.GetTime().FrameCount() % CollectEvery == 0) _device->Collect();
}

void RenderSystem::ReportVisibility(const Rect& view, bool haveCamera) {
    // Handlers may add renderers (appended, seen next frame); removal only happens in
    // destroy handlers, which do not run in this phase.
    // Rect::Overlaps against the view, with the view's far edges added up once.
    const float left = view.x, right = view.xMax(), bottom = view.y, top = view.yMax();
    const std::size_t count = _renderers.size();
    for (std::size_t i = 0; i < count && i < _renderers.size(); ++i) {
        Renderer* r = _renderers[i];
        if (!r) continue;
        // Not before its scene start, so a start that switches things off comes first.
        bool now = haveCamera && r->HasStarted() && r->IsActiveAndEnabled() && !r->GetObject().IsPendingDestroy();
        if (now) {
            const Rect b = r->WorldBounds();
            // Touching edges count as overlap, so a zero-sized rect inside the view is visible
            // too. With a view from x 0 to 20, bounds starting at exactly 20 still pass.
            now = b.x <= right && left <= b.xMax() && b.y <= top && bottom <= b.yMax();
        }
        // Only changes are reported. Without a camera, whatever was visible is reported invisible
        // once.
        if (now == r->_visible) continue;
        r->_visible = now;
        Object& object = r->GetObject();
        // A handler may change the object's components, so the loop runs over a copy of references
        // and checks each one again just before its call.
        std::vector<Ref<Component>> targets;
        for (auto& c : object.Components())
            if (c->Enabled()) targets.emplace_back(*c);
        for (auto& t : targets) {
            Component* c = t.Get();
            if (!c || !c->Enabled()) continue;
            try {
                if (now)
                    c->OnBecameVisible();
                else
                    c->OnBecameInvisible();
            } catch (const std::exception& e) {
                _engine.GetLog().Error("Visibility report of '" + object.Name() + "' failed: " + e.what());
            } catch (...) {
                _engine.GetLog().Error("Visibility report of '" + object.Name() + "' failed");
            }
        }
    }
    // Sweeping moves entries, so it waits until the loop is done.
    SweepRenderers();
}

void RenderSystem::BuildDrawList(const Rect& view) {
    _list.Clear();
    const std::size_t count = _renderers.size();
    for (std::size_t i = 0; i < count && i < _renderers.size(); ++i) {
        Renderer* r = _renderers[i];
        // Enabled state is tested again because a visibility handler may have switched the
        // renderer off since the flag was set.
        if (!r || !r->_visible || !r->IsActiveAndEnabled()) continue;
        // One failing renderer does not stop the others; commands it queued before the exception
        // stay in the list.
        try {
            r->Draw(_list, view);
        } catch (const std::exception& e) {
            _engine.GetLog().Error("Drawing '" + r->GetObject().Name() + "' failed: " + e.what());
        }
    }
    // Iterates a copy, so a callback may add or remove callbacks. Such a change takes effect at
    // the next build; one removed midway still runs this time.
    auto callbacks = _callbacks;
    for (auto& [id, cb] : callbacks) {
        try {
            cb(_list);
        } catch (const std::exception& e) {
            _engine.GetLog().Error(std::string("A draw callback failed: ") + e.what());
        }
    }
    if (DebugDraw) AddDebugDrawing(view);
}

void RenderSystem::AddDebugDrawing(const Rect& view) {
    constexpr Color ShapeColor{0.2f, 1, 0.4f, 0.9f};
    constexpr Color LabelColor{1, 1, 0.6f, 1};
    constexpr float LineWidth = 1.5f, LabelSize = 11;
    const DrawOrder lines{SortingLayers::Index("Overlay"), 1 << 20, 0};
    const DrawOrder labels{lines.layer, lines.order + 1, 0};
    // Screen space, so the lighting leaves them alone and they sit over everything.
    PhysicsWorld& physics = PhysicsWorld::Of(_engine);
    physics.DrawShapes(ShapeColor);
    for (const auto& line : physics.DebugLines()) {
        Vec2 a = WorldToScreen(line.from), b = WorldToScreen(line.to);
        Vec2 d = b - a;
        float length = d.Length();
        // Skips lines of half a pixel or less; written as a negation, it also rejects a NaN
        // length.
        if (!(length > 0.5f)) continue;
        QuadCommand q;
        q.position = a;
        q.size = {length, LineWidth};
        // The line is a thin quad held at the middle of its left edge, so it turns about point a
        // and ends at b. A screen offset of (10, -10), up and to the right, gives 45 degrees.
        q.pivot = {0, 0.5f};
        q.rotation = std::atan2(-d.y, d.x) * 180.0f / 3.14159265f;  // y runs down on screen
        q.color = line.color;
        _list.Quad(DrawSpace::Screen, lines, std::move(q));
    }
    const std::size_t count = _renderers.size();
    for (std::size_t i = 0; i < count && i < _renderers.size(); ++i) {
        Renderer* r = _renderers[i];
        if (!r || !r->_visible || !r->IsActiveAndEnabled()) continue;
        r->ForEachDrawnFrame(view, [&](Vec2 at, int frame) {
            // A sprite without a place in a sheet keeps index -1 and gets no label.
            if (frame < 0) return;
            Vec2 s = WorldToScreen(at);
            _list.Text(DrawSpace::Screen, labels,
                       {.text = std::to_string(frame), .position = {s.x - 4, s.y - LabelSize / 2},
                        .pixelSize = LabelSize, .color = LabelColor, .debug = true});
        });
    }
}

// Needs a device. Executes the list as it stands but reads the camera and lights afresh, so a
// redraw after the camera moved shows the old commands from its new place.
void RenderSystem::DrawFrame() {
    Camera* camera = MainCamera();
    Vec2 screen = ScreenSize();
    ViewTransform vt;
    vt.width = screen.x;
    vt.height = screen.y;
    if (camera) {
        vt.center = camera->GetTransform().Position().xy();
        vt.pixelsPerUnit = camera->PixelsPerUnit();
    } else {
        vt.pixelsPerUnit = screen.y / (2 * DefaultOrthographicSize);
    }
    std::vector<PointLight> lights;
    for (auto& ref : _lights) {
        Light2D* l = ref.Get();
        if (!l || !l->IsActiveAndEnabled() || l->Intensity <= 0) continue;
        // Intensity goes into the colour channels, with alpha fixed at 1: white at intensity 0.5
        // becomes (0.5, 0.5, 0.5, 1).
        Color c = l->LightColor * l->Intensity;
        lights.push_back({l->GetTransform().Position().xy(), l->Radius, {c.r, c.g, c.b, 1}});
    }
    float i = std::max(_ambientIntensity, 0.0f);
    Color ambient{_ambient.r * i, _ambient.g * i, _ambient.b * i, 1};
    _drawCalls = _device->DrawAll(_list, vt, ClearColor, ambient, lights);
    // Checked after drawing, and logged once rather than every frame.
    if (!_fontErrorLogged && _fonts && !_fonts->cache.Error().empty()) {
        _fontErrorLogged = true;
        _engine.GetLog().Error(_fonts->cache.Error());
    }
}

// Holds one path: a second request before the next drawn frame replaces the first, and an empty
// path means none.
void RenderSystem::RequestScreenshot(std::string path) {
    _pendingScreenshot = std::move(path);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!_device) {
        _engine.GetLog().WriteFailed("the screenshot " + path, "nothing is drawn without a backend");
        return false;
    }
    // Nothing is presented here; the redraw only gives SaveCapture a picture to read.
    DrawFrame();
    return SaveCapture(path);
}

namespace {
// SDL_image writes the PNG into memory, so that every byte reaching the disk is checked.
std::size_t AppendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    // EncodePng puts the target string in data1. Returning the full count tells SDL that
    // everything was written.
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 StringSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
int CloseNothing(SDL_RWops*) { return 0; }

bool EncodePng(SDL_Surface* shot, std::string& png) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->write = AppendToString;
    rw->size = StringSize;
    rw->seek = NoSeek;
    rw->close = CloseNothing;
    // The 0 leaves the stream open, so it is freed here on success and failure alike.
    bool ok = IMG_SavePNG_RW(shot, rw, 0) == 0;
    SDL_FreeRW(rw);
    return ok;
}
}  // namespace

// Needs a backend; both callers check _device first, which exists only with one.
bool RenderSystem::SaveCapture(const std::string& path) {
    const std::string target = "the screenshot " + path;
    SDL_Surface* shot = _backend->Capture();
    if (!shot) {
        _engine.GetLog().WriteFailed(target, SDL_GetError());
        return false;
    }
    std::string png;
    bool encoded = EncodePng(shot, png);
    // Freed before the result is tested, so the failure path does not leak the surface.
    SDL_FreeSurface(shot);
    if (!encoded) {
        _engine.GetLog().WriteFailed(target, IMG_GetError());
        return false;
    }
    FileWriter file;
    FileResult opened = file.Open(path);
    if (opened) file.Write(png);
    // Success is logged only once Close has succeeded. After a failed open the message comes from
    // Open's result, otherwise from the writer.
    if (!opened || !file.Close()) {
        _engine.GetLog().WriteFailed(target, opened ? file.Error() : opened.error);
        return false;
    }
    _engine.GetLog().Info("Screenshot written to " + path);
    return true;
}

}  // namespace platform
