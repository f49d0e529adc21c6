#pragma once
// A drop under a ceiling: it fades in, falls, splashes on whatever it touches, vanishes and
// comes back, for ever. Its hurt comes from a contact-damage part on its template.
#include "platform/core/engine.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class Drip : public platform::Component {
public:
    static constexpr float SplashTime = 0.583f;
    static constexpr const char* LavaSplash = "Animations/LavaSplash";
    static constexpr const char* WaterSplash = "Animations/WaterSplash";

    platform::Vec2 orgPosition{};  // where it hangs: half a unit above where it was placed
    bool Hot = false;              // lava rather than water
    bool waiting = false;          // hanging, fading in
    bool resetting = false;        // contacts are ignored
    platform::Ref<platform::SpriteRenderer> drenderer;  // on the drop or a child
    platform::Ref<platform::Rigidbody2D> rigid;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    virtual platform::Routine StopFalling(platform::Ref<platform::Object> toDelete);
    virtual platform::Routine Reset();
    virtual platform::Routine StopWaiting();

private:
    void Stop();
    platform::Object& MakeSplash();
};

}  // namespace game
