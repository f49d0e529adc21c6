/*
 * Copies the edges of the object's own box collider into the four limits; without a collider they
 * stay unchanged.
 */
#include "game/level/level_limits.h"

#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void LevelLimits::Awake() {
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) return;
    Rect b = box->Bounds();
    LeftLimit = b.x;
    RightLimit = b.xMax();
    BottomLimit = b.y;
    TopLimit = b.yMax();
}

}  // namespace game
