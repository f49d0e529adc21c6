#pragma once
// A platform that shakes while a character stands on it and falls once the standing time,
// added up over every visit, is spent; it is gone below the level.
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
class Collider2D;
}  // namespace platform

namespace game {

class FallingPlatform : public platform::Component {
public:
    float TimeBeforeFall = 2;  // seconds of standing
    float FallSpeed = 2;       // units per second
    float ShakeIntensity = 2;  // not used

    void Start() override;
    void FixedUpdate() override;
    virtual void UpdateAnimator();
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

    bool Shaking() const { return _shaking; }
    // A countdown that reached 0 exactly is spent too.
    bool Falling() const { return TimeBeforeFall <= 0; }

private:
    bool _shaking = false;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::BoxCollider2D> _bounds;
};

}  // namespace game
