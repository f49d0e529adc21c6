#include "game/level/level_limits.h"

#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void LevelLimits::FitTo(Rect bounds) {
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) return;
    GetTransform().SetPosition({bounds.Center(), GetTransform().Position().z});
    box->Offset = {0, 0};
    box->SetSize({bounds.width, bounds.height});
    Awake();
}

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
