#pragma once
// The scene-fade transition: covers the screen with a colour at a speed (alpha per real
// second), loads the named scene, and uncovers it again. It runs on unscaled time, so a
// paused game still fades, and survives the load. One at a time: a request while one runs
// waits and starts when it ends (a door entered while the new level fades in still leads
// on); one request waits at most, a further one is refused.
//
//   SceneFade::FadeToScene(engine, "World1", Color::Black(), 1.0f);
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Image;

class SceneFade : public Component {
public:
    static constexpr int SortOrder = 32000;

    // False when the scene is unknown (logged) or a request already waits behind the
    // running fade.
    static bool FadeToScene(Engine& engine, std::string_view scene, Color color, float speed);
    static bool IsFading(const Engine& engine);

    const std::string& Scene() const { return _scene; }
    float Alpha() const;
    // The scene of the request waiting for this fade to end, or empty.
    const std::string& NextScene() const { return _next.scene; }

private:
    struct Request {
        std::string scene;
        Color color;
        float speed = 1;
    };
    static void Begin(SceneFade& fade, Request request);
    Routine Run(std::string scene, float speed);
    std::string _scene;
    Ref<Image> _cover;
    Request _next;
};

}  // namespace platform
