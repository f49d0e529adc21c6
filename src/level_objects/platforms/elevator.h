#pragma once
// A platform that sinks once a character has stood on it long enough, and stops for good at
// the bottom of the level or on level geometry below it.
#include "platform/core/engine.h"

namespace platform {
class BoxCollider2D;
class Collider2D;
}  // namespace platform

namespace game {

class Elevator : public platform::Component {
public:
    static constexpr float RayStartBelow = 1;
    static constexpr float RayLength = 4;

    float TimeBeforeFall = 2;  // seconds of standing before it sinks
    float FallSpeed = 2;       // units per second; 0 once it has stopped

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay2D(platform::Collider2D& other) override;

    bool Sinking() const { return FallSpeed != 0 && TimeBeforeFall <= 0; }

private:
    platform::Ref<platform::BoxCollider2D> _bounds;

    bool IsLevelGeometry(const platform::Collider2D& other) const;
};

}  // namespace game
