#pragma once
// The up-and-down float shared by upgrade parts, bobbing platforms and clinging spores: move
// at a speed towards one turning height, turn once past it, and go back to the other.
#include "platform/core/transform.h"

namespace game {

struct Bob {
    float UpY = 0;    // turning heights, in the object's local space
    float DownY = 0;
    bool down = true;

    // Turning heights this far above and below a local height.
    void CentreOn(float y, float halfHeight) {
        UpY = y + halfHeight;
        DownY = y - halfHeight;
    }
    void Step(platform::Transform& t, float speed, float dt) {
        platform::Vec3 p = t.LocalPosition();
        p.y += down ? -speed * dt : speed * dt;
        t.SetLocalPosition(p);
        if (down && p.y < DownY) down = false;
        else if (!down && p.y > UpY) down = true;
    }
};

}  // namespace game
