/*
 * Checks LevelSource, which turns a level written as text, with [Layer] sections, key lines and a
 * character grid, into the JSON that LevelLayout reads. Parse yields the level and its errors,
 * WriteLayout writes the JSON, and Convert does both in one call. The first tests use sources
 * written inline. The later ones read the Levels folder under DEZ_SOURCE_ASSETS, so a change to a
 * source or to the converter also needs the committed layouts written again with scripts/levels.
 */
#include "level_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/level_layout.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path LevelsDir = fs::path(DEZ_SOURCE_ASSETS) / "Levels";

// Binary mode keeps line ends as they are, which the comparison of committed layouts depends on. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A grid of 32 lines: `top` first, then empty lines, `bottom` last.
std::string Grid(const std::string& top, const std::string& bottom) {
    // The empty lines take their width from top, so a bottom of another length is the one ragged
    // line. With the word grid the block is 33 lines long.
    std::string out = "grid\n" + top + "\n";
    for (int i = 0; i < 30; ++i) out += std::string(top.size(), '.') + "\n";
    return out + bottom + "\n";
}

std::vector<fs::path> Sources() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(LevelsDir / "src"))
        if (entry.path().extension() == ".level") out.push_back(entry.path());
    // Directory order is unspecified; sorting makes the levels run and fail in the same order on
    // each machine.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LevelSourceTest, GridColumnsBecomeRowsOfThirtyTwoCells) {
    // The Objects grid is three characters wide, so it becomes three rows of 32 cells: layout
    // indexes run down the columns. A # can start a comment after a key's fields, and it can also
    // be a key itself, as in Tiles.
    std::string source =
        "# two layers\n[Objects]\nkey < prefab=Doors/Gateway dirx=-1 name=back # comment\n"
        "key g frame=70 prefab=Items/Gem rot=90 diry=-1\n" +
        Grid("<.g", "..g") + "\n[Tiles]\nkey # frame=0\n" + Grid("#", "#");
    auto parsed = LevelSource::Parse(source);
    ASSERT_TRUE(parsed.Errors.empty()) << parsed.Errors.front();
    ASSERT_EQ(parsed.Level.Objects.size(), 3u);
    for (const auto& row : parsed.Level.Objects) EXPECT_EQ(row.Cells.size(), 32u);
    EXPECT_TRUE(parsed.Level.Details.empty());
    EXPECT_TRUE(parsed.Level.Background.empty());

    std::vector<std::pair<int, platform::Vec2>> placed;
    LevelLayout::ForEachCell(parsed.Level.Objects, [&](int i, const PickerCell& c) {
        // A dot leaves a cell without a prefab, so just the three drawn characters remain. The g
        // at the bottom of the third column has index 2 * 32 + 31 = 95.
        if (!c.Prefab.empty()) placed.push_back({i, LevelLayout::PositionFromIndex(i)});
    });
    // Top left, top of the third column, bottom of the third column.
    EXPECT_EQ(placed, (std::vector<std::pair<int, platform::Vec2>>{
                          {0, {-31, 31}}, {64, {-27, 31}}, {95, {-27, -31}}}));
    const PickerCell& door = parsed.Level.Objects[0].Cells[0];
    EXPECT_EQ(door.DirX, -1);
    EXPECT_EQ(door.Name, "back");
    const PickerCell& gem = parsed.Level.Objects[2].Cells[31];
    EXPECT_EQ(gem.Frame, 70);
    EXPECT_EQ(gem.Rotation, 90);
    EXPECT_EQ(gem.DirY, -1);
    // The second column is all dots, yet its cells exist, with frame -1. Leaving them out would
    // shift the cells after them.
    EXPECT_EQ(parsed.Level.Objects[1].Cells[0].Frame, -1);
    EXPECT_EQ(LevelLayout::CellCount(parsed.Level.Tiles), 32u);
}

TEST(LevelSourceTest, MistakesAreReportedWithTheirLine) {
    struct Case {
        std::string name, source, error;
    } cases[] = {
        {"unknown layer", "[Walls]\n", "line 1: unknown layer"},
        {"layer twice", "[Tiles]\nkey # frame=0\n" + Grid("#", "#") + "[Tiles]\n",
         "line 36: layer [Tiles] appears twice"},
        {"key outside a layer", "key # frame=0\n", "line 1: key outside a layer"},
        {"key twice", "[Tiles]\nkey # frame=0\nkey # frame=1\n", "line 3: key '#' defined twice"},
        {"dot as key", "[Tiles]\nkey . frame=0\n", "cannot be a key"},
        {"bad number", "[Tiles]\nkey # frame=x\n", "line 2: frame is not an integer"},
        {"bad direction", "[Tiles]\nkey # dirx=2\n", "line 2: dirx must be 1 or -1"},
        {"unknown field", "[Tiles]\nkey # colour=red\n", "line 2: unknown field colour"},
        {"unsafe prefab", "[Objects]\nkey a prefab=../secret\n", "line 2: bad prefab path"},
        {"absolute prefab", "[Objects]\nkey a prefab=/etc/x\n", "bad prefab path"},
        {"short grid", "[Tiles]\nkey # frame=0\ngrid\n#\n#\n", "line 3: a grid needs 32 lines"},
        {"ragged grid", "[Tiles]\nkey # frame=0\n" + Grid("##", "#"),
         "line 35: grid line is 1 wide, the first is 2"},
        {"unknown character", "[Tiles]\nkey # frame=0\n" + Grid("#x", "##"), "line 4: no key for 'x'"},
        {"layer without grid", "[Tiles]\nkey # frame=0\n", "layer without grid"},
        {"stray line", "[Tiles]\nhello\n", "line 2: expected [Layer], key or grid"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // One mistake is enough for an empty result, so a partly read level is not passed on as a
        // layout.
        EXPECT_EQ(LevelSource::Convert(c.source, errors), "") << c.name;
        // The expected text may be any of the errors, because one mistake can lead to others.
        bool found = std::any_of(errors.begin(), errors.end(),
                                 [&](const std::string& e) { return e.find(c.error) != std::string::npos; });
        EXPECT_TRUE(found) << c.name << ": " << (errors.empty() ? "no error" : errors.front());
    }
}

TEST(LevelSourceTest, WrittenLayoutReadsBackAsTheSameLevel) {
    // The quote character serves as a key in Objects, where it must not be taken for the start of
    // a string.
    std::string source = "[Details]\nkey c frame=150 rot=90 name=cord\n" + Grid("c.", ".c") +
                         "[Objects]\nkey \" prefab=Odd_Name/x dirx=-1 diry=-1\n" + Grid("\"", ".") +
                         "[Background]\nkey v frame=242\n" + Grid("v", "v");
    auto parsed = LevelSource::Parse(source);
    ASSERT_TRUE(parsed.Errors.empty()) << parsed.Errors.front();
    std::string json = LevelSource::WriteLayout(parsed.Level);
    EXPECT_NE(json.find("{\"Name\":\"cord\",\"Frame\":150,\"Layer\":0,\"DirX\":1,\"DirY\":1,\"Rotation\":90,"
                        "\"Prefab\":\"\"}"),
              std::string::npos);
    // The source has no Tiles section. The layer is still written, as an empty array, since Read
    // reports a missing layer as a problem.
    EXPECT_NE(json.find("\"Tiles\":[]"), std::string::npos);

    auto read = LevelLayout::Read(json);
    ASSERT_TRUE(read.Problems.empty()) << read.Problems.front();
    PickerLevel expected = parsed.Level;
    // The reader does not restore Name and Layer, so both are cleared in the expected level before
    // comparing. The other fields must survive the round trip.
    for (int l = 0; l < 4; ++l)
        for (auto& row : LevelLayout::LayerOf(expected, l))
            for (auto& cell : row.Cells)
                cell = PickerCell{{}, cell.Frame, 0, cell.DirX, cell.DirY, cell.Rotation, cell.Prefab};
    EXPECT_EQ(read.Level, expected);
}

// The committed layouts are exactly what the converter writes for their sources.
TEST(LevelSourceTest, CommittedLayoutsMatchTheirSources) {
    auto sources = Sources();
    // Without this, an empty folder would pass with nothing compared.
    ASSERT_FALSE(sources.empty());
    for (const fs::path& source : sources) {
        std::vector<std::string> errors;
        std::string json = LevelSource::Convert(ReadFile(source), errors);
        ASSERT_TRUE(errors.empty()) << source << ": " << errors.front();
        fs::path committed = LevelsDir / (source.stem().string() + ".json");
        ASSERT_TRUE(fs::exists(committed)) << committed << " is missing; run scripts/levels";
        // Comparing inside EXPECT_TRUE keeps a failure to the short message; EXPECT_EQ would print
        // both files in full.
        EXPECT_TRUE(json == ReadFile(committed))
            << committed << " differs from its source; run scripts/levels";
        auto read = LevelLayout::Read(json);
        EXPECT_TRUE(read.Problems.empty()) << source << ": " << read.Problems.front();
    }
}

// World 1 is levels 1, 2, 3 with the bonus level 1002 behind level 2's bonus door.
TEST(LevelSourceTest, WorldOneLevelsHaveTheirDoorsAndTerrain) {
    struct Case {
        int number;
        int backward, forward, bonus;
    } cases[] = {{1, 1, 1, 0}, {2, 1, 1, 1}, {3, 1, 1, 0}, {1002, 0, 0, 2}};
    for (const Case& c : cases) {
        auto read = LevelLayout::Read(ReadFile(LevelsDir / ("level" + std::to_string(c.number) + ".json")));
        // A layout file that does not exist reads as empty text, which is invalid JSON, so it
        // stops the test here.
        ASSERT_TRUE(read.Problems.empty()) << c.number;
        int backward = 0, forward = 0, bonus = 0;
        LevelLayout::ForEachCell(read.Level.Objects, [&](int, const PickerCell& cell) {
            // The conditional picks the counter itself and not a copy, so the increment lands in
            // it. A negative DirX makes a door a backward one.
            if (cell.Prefab == "Doors/Gateway") ++(cell.DirX < 0 ? backward : forward);
            if (cell.Prefab == "Doors/BonusGateway") ++bonus;
        });
        EXPECT_EQ(backward, c.backward) << c.number;
        EXPECT_EQ(forward, c.forward) << c.number;
        EXPECT_EQ(bonus, c.bonus) << c.number;
        bool slopes[2] = {}, oneWay = false;
        LevelLayout::ForEachCell(read.Level.Tiles, [&](int, const PickerCell& cell) {
            if (cell.Frame == 2 || cell.Frame == 3) slopes[cell.Frame - 2] = true;
            oneWay |= cell.Prefab == "World1/OneWayPlatform";
        });
        EXPECT_TRUE(oneWay) << c.number;
        // Level 1002 need not have tile frames 2 and 3, but it must have a one-way platform like
        // the others.
        if (c.number < 1000) {
            EXPECT_TRUE(slopes[0] && slopes[1]) << c.number;
        }
    }
}

}  // namespace
}  // namespace game
