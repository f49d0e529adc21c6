#pragma once
// A world scene built from a level source written in the test: the layout format of
// assets/Levels/src/README.md, converted and served as the world's first level.
#include <map>
#include <string>

#include "platform/core/engine.h"

namespace testing_support {

// A grid section of `width` columns: the given rows (0 = top, y = 31), the rest empty.
std::string Grid(int width, const std::map<int, std::string>& rows);

// Serves the source as the first level of the world (and the second, for a way out), loads
// the world's scene and steps it until the level is built. False with a failure on errors.
bool LoadInlineLevel(platform::Engine& engine, const std::string& source, int world = 1);

// Cell centres: column c, row r (row 0 at the top).
constexpr float CellX(int column) { return -31.0f + 2.0f * static_cast<float>(column); }
constexpr float CellY(int row) { return 31.0f - 2.0f * static_cast<float>(row); }

}  // namespace testing_support
