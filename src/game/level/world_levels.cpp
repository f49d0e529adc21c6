/*
 * Numbers the levels in blocks of seven per world, so world 3 has 15 to 21.
 */
#include "game/level/world_levels.h"

namespace game {

std::vector<int> LevelsOfWorld(int world) {
    if (world < FirstWorld || world > LastWorld) return {};
    std::vector<int> levels;
    for (int i = 1; i <= 7; ++i) levels.push_back((world - 1) * 7 + i);
    return levels;
}

}  // namespace game
