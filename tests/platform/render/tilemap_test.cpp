/*
 * Checks how a tilemap relates cells to world positions, how edits move its revision and reach the
 * collision code, and how sprite sheets are looked up by path and index. The map tests use an
 * engine without registered content and put a Tilemap on a fresh object, while the sheet test
 * takes the default engine because it looks up real content paths. Revisions are compared only as
 * equal or greater, so the tests do not fix how far one edit moves the number.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite_sheet.h"
#include "platform/render/tilemap.h"
#include "render_test_scene.h"
#include "support/test_engine.h"

using namespace platform;
using namespace render_test;
using testing_support::MakeEngine;

namespace {

TEST(TilemapTest, ATileSitsWhereTheObjectOfTheSameLayoutIndexSits) {
    auto engine = MakeEngine({.registerContent = false});
    auto& map = engine->CreateObject("Map").AddComponent<Tilemap>();
    for (int index : {0, 31, 32, 517, 1023}) {
        // The index runs down a column first: 31 is column 0, row 31, at (-31, -31), and 32 is
        // column 1, row 0, at (-29, 31).
        int c = index / 32, r = index % 32;
        Vec2 objectAt{2.0f * c - 31, 31 - 2.0f * r};
        TileCell cell = map.CellOf(objectAt, 8);
        EXPECT_EQ(map.CellCenter(cell.x, cell.y), objectAt) << index;
        EXPECT_EQ(cell.z, 8);
    }
}

TEST(TilemapTest, SetClearAndRefreshBumpTheRevisionAndFeedTheCollider) {
    auto engine = MakeEngine({.registerContent = false});
    auto& map = engine->CreateObject("Map").AddComponent<Tilemap>();
    auto tile = SolidSprite(0xFFFFFFFF, 2);
    unsigned r0 = map.Revision();
    map.SetTile({1, 2, 8}, tile);
    map.SetTile({-1, 0, 8}, tile);
    EXPECT_GT(map.Revision(), r0);
    EXPECT_EQ(map.GetTile({1, 2, 8}), tile);
    // The same x and y on another z is a different cell.
    EXPECT_EQ(map.GetTile({1, 2, 7}), nullptr);

    std::vector<std::pair<int, int>> cells;
    std::vector<Vec2> firstOutline;
    const TileShapeSource& source = map;
    source.ForEachCollisionCell([&](int x, int y, const std::vector<std::vector<Vec2>>& outlines) {
        cells.emplace_back(x, y);
        if (firstOutline.empty() && !outlines.empty()) firstOutline = outlines[0];
    });
    ASSERT_EQ(cells.size(), 2u);
    // This cell was set second but is reported first, so the order does not follow insertion.
    EXPECT_EQ(cells[0], std::make_pair(-1, 0));
    // The 2 × 2 outline moved to the cell's centre (-1, 1).
    ASSERT_EQ(firstOutline.size(), 4u);
    // The box runs from -1 to 1 on both axes; moved by (-1, 1), its corner (-1, -1) lands on (-2,
    // 0) and (1, 1) on (0, 2).
    EXPECT_EQ(firstOutline[0], Vec2(-2, 0));
    EXPECT_EQ(firstOutline[2], Vec2(0, 2));

    unsigned r1 = map.Revision();
    map.ClearTile({5, 5, 8});  // nothing there: no change
    EXPECT_EQ(map.Revision(), r1);
    map.RefreshAllTiles();
    EXPECT_GT(map.Revision(), r1);
    map.ClearAllTiles();
    EXPECT_EQ(map.TileCount(), 0u);
}

TEST(SpriteSheetsTest, ContentSheetsAreFoundByPathAndIndexedSafely) {
    auto engine = MakeEngine();
    auto& sheets = SpriteSheets::Of(*engine);
    for (const char* path : {"Tiles/world_1", "Tiles/world_10", "details", "backgrounds", "objects", "digits",
                             "HUD", "small_details", "lights", "doors"}) {
        auto sheet = sheets.Find(path);
        ASSERT_TRUE(sheet) << path;
        EXPECT_GT(sheet->Count(), 0) << path;
        // Count is one past the last index, so both ends of the range are tried.
        EXPECT_EQ(sheet->At(sheet->Count()), nullptr);
        EXPECT_EQ(sheet->At(-1), nullptr);
    }
    EXPECT_EQ(sheets.Find("Tiles/world_11"), nullptr);
    // Tiles are two units wide so one fills a cell.
    auto tile = sheets.Sprite("Tiles/world_3", 1);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->WorldSize(), Vec2(2, 2));
    EXPECT_EQ(tile->Outlines.size(), 1u);
}

}  // namespace
