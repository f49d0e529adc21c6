#pragma once
// A bat that flies after a player it senses and settles a little above it, except while
// player one swims: then it hangs where it is.
#include "platform/core/engine.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;

class Bat : public platform::Component {
public:
    static constexpr float GroundRay = 0.5f;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SpriteRenderer> sprite;
    platform::Ref<AIReact> reaction;
    bool flying = false;
    platform::Vec2 orgPosition{};
    bool StopAtWater = true;  // with its own "Underwater" flag set, it climbs instead
    float FlutterSpeed = 1;
    float YOffset = 0;  // it settles YOffset - 1 units above the player

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool InAir() const { return _inAir; }

private:
    bool _inAir = false;

    // False on a step it leaves alone.
    bool Chase(float dt);
};

}  // namespace game
