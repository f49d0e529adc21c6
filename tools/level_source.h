#pragma once
// The readable source of a level (ASCII grids with a legend per layer, see
// assets/Levels/src/README.md) and its conversion into the layout JSON the game reads.
#include <string>
#include <string_view>
#include <vector>

#include "game/level/level_layout.h"

namespace game {

class LevelSource {
public:
    struct ParseResult {
        PickerLevel Level;
        std::vector<std::string> Errors;  // "line N: ..." each; the level is unusable when any
    };

    static ParseResult Parse(std::string_view source);

    // The layout JSON text: the four layers in file order, one row per column of 32 cells.
    static std::string WriteLayout(const PickerLevel& level);

    // Parse then write; empty with errors filled when the source is wrong.
    static std::string Convert(std::string_view source, std::vector<std::string>& errors);
};

}  // namespace game
