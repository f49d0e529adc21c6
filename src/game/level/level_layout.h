#pragma once
// A level's layout as read from its text asset: four layers of cells that the level builder
// turns into tiles and placed objects. Reading never throws; whatever is wrong with the text
// becomes one line in Problems, and the rest of the layout is still built.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace game {

struct PickerCell {
    std::string Name;    // written by the converter, not read
    int Frame = -1;      // sprite number in the layer's sheet, or an object's type; negative = empty
    int Layer = 0;       // written by the converter, not read
    int DirX = 1;        // 1 or -1
    int DirY = 1;        // 1 or -1
    int Rotation = 0;    // degrees about the view axis
    std::string Prefab;  // object template path, or empty

    bool operator==(const PickerCell&) const = default;
};

struct PickerRow {
    std::vector<PickerCell> Cells;

    bool operator==(const PickerRow&) const = default;
};

struct PickerLevel {
    std::vector<PickerRow> Details;
    std::vector<PickerRow> Objects;
    std::vector<PickerRow> Tiles;
    std::vector<PickerRow> Background;

    bool operator==(const PickerLevel&) const = default;
};

class LevelLayout {
public:
    // Each run of this many consecutive cells of a layer is one column, top to bottom.
    static constexpr int CellsPerColumn = 32;
    // Limits that keep a broken or hostile file from exhausting memory or the log.
    static constexpr std::size_t MaxTextBytes = 16u << 20;
    static constexpr std::size_t MaxRowsPerLayer = 1u << 16;
    static constexpr std::size_t MaxCellsPerLayer = 1u << 16;  // 2048 columns
    static constexpr std::size_t MaxPrefabLength = 256;
    static constexpr std::size_t MaxProblems = 32;

    // The layer names in the order the file holds them.
    static constexpr const char* LayerNames[4] = {"Details", "Objects", "Tiles", "Background"};

    struct ReadResult {
        PickerLevel Level;
        std::vector<std::string> Problems;  // one log line each; empty for a clean layout
    };

    static ReadResult Read(std::string_view text);
    // The same without copying the text: the parser's padding goes on the end of the string
    // for the read and comes off again (in place when the string has room for it).
    static ReadResult ReadInPlace(std::string& text);

    // Cell index within a layer -> world position of the cell's centre.
    static platform::Vec2 PositionFromIndex(int index) {
        int column = index / CellsPerColumn;
        int row = index % CellsPerColumn;
        return {static_cast<float>(2 * column - 31), static_cast<float>(31 - 2 * row)};
    }

    // Visits a layer's cells in running-index order: fn(int index, const PickerCell&).
    template <class Fn>
    static void ForEachCell(const std::vector<PickerRow>& layer, Fn&& fn) {
        int index = 0;
        for (const PickerRow& row : layer)
            for (const PickerCell& cell : row.Cells) fn(index++, cell);
    }

    static std::size_t CellCount(const std::vector<PickerRow>& layer);
    // The box the level's cells fill: every column that any layer reaches, all 32 rows.
    static platform::Rect Bounds(const PickerLevel& level);

    static std::vector<PickerRow>& LayerOf(PickerLevel& level, int layer);
    static const std::vector<PickerRow>& LayerOf(const PickerLevel& level, int layer);
};

}  // namespace game
