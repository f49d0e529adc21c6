#pragma once
// The level layout records and their reader (placeholder until the layout module lands).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace game {

struct PickerCell {
    std::string Name;
    int Frame = -1;
    int Layer = 0;
    int DirX = 1;
    int DirY = 1;
    int Rotation = 0;
    std::string Prefab;
};

struct PickerRow {
    std::vector<PickerCell> Cells;
};

struct PickerLevel {
    std::vector<PickerRow> Details;
    std::vector<PickerRow> Objects;
    std::vector<PickerRow> Tiles;
    std::vector<PickerRow> Background;
};

class LevelLayout {
public:
    struct ReadResult {
        PickerLevel Level;
        std::vector<std::string> Problems;  // one log line each
    };
    // Never throws; what can be read is kept.
    static ReadResult Read(std::string_view text);
    // Index i of a layer is column i / 32 and row i mod 32, at x = 2c - 31, y = 31 - 2r.
    static platform::Vec2 PositionFromIndex(int index);
    template <class Fn>
    static void ForEachCell(const std::vector<PickerRow>& layer, Fn&& fn) {
        int index = 0;
        for (const PickerRow& row : layer)
            for (const PickerCell& cell : row.Cells) fn(index++, cell);
    }
};

}  // namespace game
