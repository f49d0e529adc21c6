#include "level_objects/platforms/conveyor.h"

namespace game {

void Conveyor::Start() {
    // A belt flipped in the layout runs the other way at the same speed.
    Reverse = GetTransform().LocalScale().x < 0;
    if (Reverse) AddedSpeedX = -AddedSpeedX;
}

}  // namespace game
