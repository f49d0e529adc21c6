#pragma once

namespace game {

// The direction of the last move between levels, and of each door.
enum class DirectionEnum : int { Backwards = 0, Forwards = 1 };

}  // namespace game
