/*
 * Covers the screen with a coloured image, loads a scene and uncovers it again. FadeToScene builds
 * one object holding the canvas, cover and fade, or, when a fade is running, stores the request in
 * its _next. Run drives the cover's alpha up and down around the load, then starts the waiting
 * request or destroys the object. Only one request can wait; a further one is refused.
 */
#include "platform/ui/scene_fade.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
constexpr float MinimumSpeed = 0.01f;
}

bool SceneFade::IsFading(const Engine& engine) { return engine.FindObjectOfType<SceneFade>() != nullptr; }

bool SceneFade::FadeToScene(Engine& engine, std::string_view scene, Color color, float speed) {
    if (!engine.HasScene(scene)) {
        engine.GetLog().Error("Scene '" + std::string(scene) + "' couldn't be loaded: it is not registered");
        return false;
    }
    // Speed is alpha per second, so 0.5 takes two seconds each way. The minimum also replaces NaN
    // and infinity, and keeps the alpha moving so that the loops in Run can end.
    if (!std::isfinite(speed) || speed < MinimumSpeed) speed = MinimumSpeed;
    if (SceneFade* running = engine.FindObjectOfType<SceneFade>()) {
        if (!running->_next.scene.empty()) {
            engine.GetLog().Info("A fade to " + running->_next.scene + " waits already; " + std::string(scene) +
                                 " is refused");
            return false;
        }
        running->_next = {std::string(scene), color, speed};
        engine.GetLog().Info("Fade to " + std::string(scene) + " waits for the fade to " + running->_scene);
        return true;
    }
    Object& root = engine.CreateObject("Scene Fade");
    // The object must outlive the scene change that Run makes halfway through.
    engine.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SortOrder = SortOrder;
    Object& cover = engine.CreateObject("Cover", &root);
    cover.AddComponent<RectTransform>().Stretch();
    auto& image = cover.AddComponent<Image>();
    image.color = {color.r, color.g, color.b, 0};
    auto& fade = root.AddComponent<SceneFade>();
    fade._cover = Ref<Image>(image);
    Begin(fade, {std::string(scene), color, speed});
    return true;
}

void SceneFade::Begin(SceneFade& fade, Request request) {
    if (Image* cover = fade._cover.Get())
        cover->color = {request.color.r, request.color.g, request.color.b, cover->color.a};
    fade._scene = std::move(request.scene);
    fade.GetEngine().GetLog().Event("fade to " + fade._scene);
    // Run takes the scene name by value, so the coroutine holds its own copy across its waits.
    fade.StartRoutine(fade.Run(fade._scene, request.speed));
}

float SceneFade::Alpha() const { return _cover ? _cover->color.a : 0.0f; }

Routine SceneFade::Run(std::string scene, float speed) {
    // The cover takes pointers, so nothing under it can be pressed while it is up.
    while (_cover && _cover->color.a < 1) {
        co_await NextFrame();
        // The cover may have gone during the wait, so it is tested again. Unscaled time keeps the
        // fade independent of the time scale.
        if (_cover) _cover->color.a = std::min(1.0f, _cover->color.a + GetTime().UnscaledDeltaTime() * speed);
    }
    GetEngine().LoadScene(scene);
    co_await NextFrame();
    while (_cover && _cover->color.a > 0) {
        co_await NextFrame();
        if (_cover) _cover->color.a = std::max(0.0f, _cover->color.a - GetTime().UnscaledDeltaTime() * speed);
    }
    if (!_next.scene.empty()) {
        Request next = std::move(_next);
        // Emptied before Begin, so that another request can wait during the next fade; a
        // moved-from string isn't guaranteed to be empty.
        _next = {};
        Begin(*this, std::move(next));  // covers again from where the screen stands
        co_return;
    }
    GetEngine().Destroy(GetObject());
}

}  // namespace platform
