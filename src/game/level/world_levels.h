#pragma once
// Which levels each world plays, in order. Bonus levels are numbered 1000 above their level
// and are not listed.
#include <vector>

namespace game {

constexpr int FirstWorld = 1;
constexpr int LastWorld = 10;
// The world a run stands in once the last world is left (the ending story follows).
constexpr int WorldAfterLastWorld = LastWorld + 1;

// Level numbers of a world in play order; empty outside 1..10.
std::vector<int> LevelsOfWorld(int world);

}  // namespace game
