#pragma once
// Picks what a breakable object leaves behind. It sits on a child of the object, turned
// 0 (rays down and up) or 90 degrees (rays left and right), and casts a ray each way across
// the object's sprite: where one meets the level, the object's Health takes StopDead (down,
// right) or StartDead (up, left) as its remains, the later one winning.
#include <string>

#include "platform/core/engine.h"

namespace game {

class Health;

class BubbleScript : public platform::Component {
public:
    static constexpr float Reach = 1.1f;  // of the object's width or height

    platform::Ref<Health> _health;
    std::string StartDead;  // remains against the level above or to the left
    std::string StopDead;   // remains against the level below or to the right

    void Start() override;

private:
    platform::Routine Pick();
    // True when the ray met a level collider that is not another bubble's.
    bool Meets(platform::Vec2 direction, float length) const;
};

}  // namespace game
