#pragma once

#include "platform/core/transform.h"

namespace game {

// Where a mover stood, which way it went and how it was scaled once the level builder placed
// it, so a respawn puts it back as placed (the scale carries the facing).
struct StartPose {
    platform::Vec3 position{};
    platform::Vec2 direction{};
    platform::Vec3 scale{1, 1, 1};

    void Remember(const platform::Transform& transform, platform::Vec2 dir) {
        position = transform.Position();
        direction = dir;
        scale = transform.LocalScale();
    }
    // Returns the direction to walk again.
    platform::Vec2 Restore(platform::Transform& transform) const {
        transform.SetLocalScale(scale);
        transform.SetPosition(position);
        return direction;
    }
};

}  // namespace game
