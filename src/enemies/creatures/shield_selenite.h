#pragma once
// A walker that stops and raises its shield while player one faces it: hits below 5 glance
// off. When the player turns away it walks on, unless it is in the middle of a shot.
#include "platform/core/engine.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class AIShootOnSight;
class AISimpleWalk;
class Health;

class ShieldSelenite : public platform::Component {
public:
    static constexpr int ShieldThreshold = 5;
    static constexpr int OpenThreshold = 1;

    void Awake() override;
    void FixedUpdate() override;

    bool Shielding() const { return _shielding; }

private:
    platform::Ref<Health> _health;
    platform::Ref<AISimpleWalk> _walk;
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<AIShootOnSight> _ai;
    bool _shielding = false;

    void Shield(bool up);
};

}  // namespace game
