// Any text handed to the layout reader yields records and problem lines, never a crash, and
// keeps within the reader's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/level/level_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = game::LevelLayout::Read(text);
    if (result.Problems.size() > game::LevelLayout::MaxProblems + 9)
        std::abort();  // size limits are always told
    for (int layer = 0; layer < 4; ++layer) {
        const auto& rows = game::LevelLayout::LayerOf(result.Level, layer);
        if (rows.size() > game::LevelLayout::MaxRowsPerLayer) std::abort();
        if (game::LevelLayout::CellCount(rows) > game::LevelLayout::MaxCellsPerLayer) std::abort();
        game::LevelLayout::ForEachCell(rows, [](int index, const game::PickerCell& cell) {
            if ((cell.DirX != 1 && cell.DirX != -1) || (cell.DirY != 1 && cell.DirY != -1)) std::abort();
            if (cell.Prefab.size() > game::LevelLayout::MaxPrefabLength) std::abort();
            (void)game::LevelLayout::PositionFromIndex(index);
        });
    }
    return 0;
}
