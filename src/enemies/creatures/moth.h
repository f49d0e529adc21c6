#pragma once
// A moth that flutters up and about while it senses the player, drifts back down towards its
// place otherwise, and glows while it is in the air.
#include <cstdint>

#include "platform/core/engine.h"

namespace platform {
class Animator;
class Light2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;

class Moth : public platform::Component {
public:
    static constexpr float GroundRay = 0.5f;
    static constexpr float LandedRay = 0.05f;

    platform::Ref<platform::Animator> animator;
    platform::Ref<AIReact> reaction;
    bool flying = false;
    platform::Vec2 orgPosition{};
    platform::Ref<platform::SpriteRenderer> lightRenderer;  // the second sprite renderer: the glow
    platform::Ref<platform::Light2D> light;
    float FlutterSpeed = 1;
    std::uint32_t mask = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool InAir() const { return _inAir; }

private:
    bool _inAir = false;

    void Flutter(float dt);
    void Settle(float dt);
};

}  // namespace game
