#pragma once
// The scene-fade transition: covers the screen with a colour at a speed (alpha per real
// second), loads the named scene, and uncovers it again. It runs on unscaled time, so a
// paused game still fades, and survives the load. One at a time: a request while one
// runs is ignored.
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

    // False when one is running already or the scene is unknown (logged).
    static bool FadeToScene(Engine& engine, std::string_view scene, Color color, float speed);
    static bool IsFading(const Engine& engine);

    const std::string& Scene() const { return _scene; }
    float Alpha() const;

private:
    Routine Run(std::string scene, float speed);
    std::string _scene;
    Ref<Image> _cover;
};

}  // namespace platform
