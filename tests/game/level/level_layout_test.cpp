/*
 * Checks how LevelLayout::Read turns JSON text into layers of rows of cells plus a list of
 * problems, and how a cell's running index becomes a position. The text is assembled from the
 * inside out, Cell into Row into Layout, so a test spells out just the part it is about.
 * IndexedFrames and HasProblem then reduce a result to index and frame pairs and to a search
 * through the messages. The tests go from well-formed layouts to broken ones, which must still
 * yield the cells that could be read, and on to strict JSON syntax and size caps.
 */
#include "game/level/level_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// The prefab is pasted in without escaping, so it must not contain a quote or a backslash. Name
// and Layer are fixed because the reader does not use them.
std::string Cell(int frame, const std::string& prefab = "", int dirX = 1, int dirY = 1, int rotation = 0) {
    return "{\"Name\":\"n\",\"Frame\":" + std::to_string(frame) +
           ",\"Layer\":3,\"DirX\":" + std::to_string(dirX) + ",\"DirY\":" + std::to_string(dirY) +
           ",\"Rotation\":" + std::to_string(rotation) + ",\"Prefab\":\"" + prefab + "\"}";
}

// Cells are joined as raw text, so a caller can also pass something that is no cell, such as 3 or
// a bracketed list, to build a broken row. An empty list gives an empty Cells array.
std::string Row(const std::vector<std::string>& cells) {
    std::string out = "{\"Cells\":[";
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
    return out + "]}";
}

// A layout whose other layers are present and empty.
std::string Layout(const std::string& layer, const std::string& rows) {
    std::string out = "{";
    for (const char* name : LevelLayout::LayerNames) {
        // The text is one character long while it holds just the opening brace, so the first layer
        // gets no comma.
        if (out.size() > 1) out += ",";
        // The rows text goes in unchecked, which lets a test put an object where an array belongs.
        out += "\"" + std::string(name) + "\":" + (layer == name ? rows : "[]");
    }
    return out + "}";
}

// The index is the one ForEachCell passes along, not a count made here, so comparing the pairs
// also checks the numbering across rows.
std::vector<std::pair<int, int>> IndexedFrames(const std::vector<PickerRow>& layer) {
    std::vector<std::pair<int, int>> out;
    LevelLayout::ForEachCell(layer, [&](int index, const PickerCell& cell) {
        out.push_back({index, cell.Frame});
    });
    return out;
}

// Matches part of a message and says nothing about how many there are, so tests that care about
// extra problems compare the size or the whole list as well.
bool HasProblem(const LevelLayout::ReadResult& r, const std::string& fragment) {
    for (const auto& p : r.Problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(LevelLayoutTest, PositionRuleRunsDownEachColumnThenRight) {
    // A column holds 32 cells spaced 2 units apart, so x is -31 + 2 * (index / 32) and y is 31 - 2
    // * (index % 32). Index 32 * 31 + 15 lies in the last column, x 31, and 15 cells down, y 1.
    struct Case {
        int index;
        platform::Vec2 position;
    } cases[] = {
        {0, {-31, 31}},  {1, {-31, 29}},   {31, {-31, -31}}, {32, {-29, 31}},
        {33, {-29, 29}}, {63, {-29, -31}}, {64, {-27, 31}},  {32 * 31 + 15, {31, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelLayout::PositionFromIndex(c.index), c.position) << c.index;
}

TEST(LevelLayoutTest, RaggedRowsKeepOneRunningIndex) {
    // The rows hold 5, 40, 0 and 1 cells, 46 in total. Frames of the second row start at 100, so a
    // cell that ended up in the wrong place is easy to tell.
    std::vector<std::string> five, forty;
    for (int i = 0; i < 5; ++i) five.push_back(Cell(i));
    for (int i = 0; i < 40; ++i) forty.push_back(Cell(100 + i));
    auto r = LevelLayout::Read(
        Layout("Objects", "[" + Row(five) + "," + Row(forty) + "," + Row({}) + "," + Row({Cell(7)}) + "]"));
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(r.Problems.empty()) << r.Problems.front();
    // The empty row is still stored as a row, although it adds no cell.
    ASSERT_EQ(r.Level.Objects.size(), 4u);
    auto frames = IndexedFrames(r.Level.Objects);
    ASSERT_EQ(frames.size(), 46u);
    EXPECT_EQ(frames[5], (std::pair{5, 100}));  // the second row starts at 5
    // Index 5 is still in the first column, 5 cells down: y is 31 - 10 = 21. Rows of the file
    // therefore do not line up with columns of the level.
    EXPECT_EQ(LevelLayout::PositionFromIndex(frames[5].first), (platform::Vec2{-31, 21}));
    EXPECT_EQ(frames[45], (std::pair{45, 7}));  // an empty row takes no index
    // 45 is 32 + 13, so the cell is in the second column at y 31 - 26 = 5.
    EXPECT_EQ(LevelLayout::PositionFromIndex(45), (platform::Vec2{-29, 5}));
}

TEST(LevelLayoutTest, ReadsEveryLayerAndCellField) {
    // Extra is no layer. Its nested value must be skipped without a problem and without disturbing
    // the layers.
    std::string text = "{\"Details\":[" + Row({Cell(5), Cell(150, "", 1, 1, 90)}) + "]," + "\"Objects\":[" +
                       Row({Cell(70, "Items/Gem", -1, -1, 270)}) + "]," + "\"Tiles\":[" +
                       Row({Cell(0), Cell(-1), Cell(4, "World1/OneWayPlatform")}) + "]," +
                       "\"Background\":[" + Row({Cell(242)}) + "],\"Extra\":{\"ignored\":[1,2]}}";
    auto r = LevelLayout::Read(text);
    ASSERT_TRUE(r.Problems.empty()) << r.Problems.front();
    EXPECT_EQ(IndexedFrames(r.Level.Details), (std::vector<std::pair<int, int>>{{0, 5}, {1, 150}}));
    EXPECT_EQ(r.Level.Details[0].Cells[1].Rotation, 90);
    // The cell with frame -1 is stored and takes index 1, so the one after it stays at 2.
    EXPECT_EQ(IndexedFrames(r.Level.Tiles), (std::vector<std::pair<int, int>>{{0, 0}, {1, -1}, {2, 4}}));
    EXPECT_EQ(r.Level.Tiles[0].Cells[2].Prefab, "World1/OneWayPlatform");
    EXPECT_EQ(IndexedFrames(r.Level.Background), (std::vector<std::pair<int, int>>{{0, 242}}));

    const PickerCell& gem = r.Level.Objects[0].Cells[0];
    PickerCell expected;
    expected.Frame = 70;
    expected.DirX = -1;
    expected.DirY = -1;
    expected.Rotation = 270;
    expected.Prefab = "Items/Gem";
    EXPECT_EQ(gem, expected);  // Name and Layer are not read
}

// The cell has no Name or Layer, which is no problem. Its Frame is the largest 32-bit int, the
// highest value still accepted.
TEST(LevelLayoutTest, KeysInAnyOrderAndWhitespaceAreAccepted) {
    auto r = LevelLayout::Read(
        " {\n \"Background\" : [ ] , \"Tiles\":[{\"Cells\":[{\"Prefab\":\"a\",\"Rotation\":-90,\"DirY\":-1,"
        "\"DirX\":1,\"Frame\":2147483647}]}],\"Objects\":[],\"Details\":[]}\n");
    ASSERT_TRUE(r.Problems.empty()) << r.Problems.front();
    const PickerCell& c = r.Level.Tiles[0].Cells[0];
    EXPECT_EQ(c.Frame, 2147483647);
    EXPECT_EQ(c.Rotation, -90);
    EXPECT_EQ(c.DirY, -1);
    EXPECT_EQ(c.Prefab, "a");
}

// Each bad layout reports what is wrong and still yields the cells it could read.
TEST(LevelLayoutTest, BadLayoutsListTheirProblemsAndBuildWhatTheyCan) {
    std::string good = Cell(9, "Items/Gem");
    // One character above the cap, the shortest path that must be refused.
    std::string longPath(LevelLayout::MaxPrefabLength + 1, 'a');
    // A row that cannot be read takes no index: after the row 5, the good cell has index 0. A cell
    // that cannot be read keeps its place with frame -1, so after two of them the good cell has
    // index 2. When a layer appears twice the first one counts, which leaves frame 9 and not 1 and
    // 2.
    struct Case {
        std::string name, text;
        std::vector<std::string> problems;
        std::vector<std::pair<int, int>> tiles;  // (index, frame) of the Tiles layer afterwards
    } cases[] = {
        {"empty text", "", {"not valid JSON"}, {}},
        {"truncated",
         "{\"Tiles\":[" + Row({good}) + ",{\"Cells\":[" + good,
         {"not valid JSON"},
         {{0, 9}, {1, 9}}},
        {"trailing text", Layout("Tiles", "[]") + "x", {"not valid JSON"}, {}},
        {"not an object", "[1,2]", {"the layout is not an object"}, {}},
        {"scalar root", "7", {"the layout is not an object"}, {}},
        {"no layers",
         "{}",
         {"layer Details is missing", "layer Objects is missing", "layer Tiles is missing",
          "layer Background is missing"},
         {}},
        {"layer not an array", Layout("Tiles", "{\"Cells\":[]}"), {"layer Tiles is not an array"}, {}},
        {"layer twice",
         "{\"Details\":[],\"Objects\":[],\"Background\":[],\"Tiles\":[" + Row({good}) + "],\"Tiles\":[" +
             Row({Cell(1), Cell(2)}) + "]}",
         {"layer Tiles appears twice"},
         {{0, 9}}},
        {"row not an object",
         Layout("Tiles", "[5," + Row({good}) + "]"),
         {"Tiles row 0 is not an object"},
         {{0, 9}}},
        {"row without cells",
         Layout("Tiles", "[{\"Rows\":[]}," + Row({good}) + "]"),
         {"Tiles row 0 has no \"Cells\""},
         {{0, 9}}},
        {"cells not an array",
         Layout("Tiles", "[{\"Cells\":{}}]"),
         {"Tiles row 0 Cells is not an array"},
         {}},
        {"cell not an object keeps its index",
         Layout("Tiles", "[" + Row({"3", "[" + good + "]", good}) + "]"),
         {"Tiles row 0 cell 0 is not an object", "Tiles row 0 cell 1 is not an object"},
         {{0, -1}, {1, -1}, {2, 9}}},
        {"frame not an integer",
         Layout("Tiles", "[" +
                             Row({R"({"Frame":"3","DirX":1,"DirY":1,"Rotation":0,"Prefab":""})",
                                  R"({"Frame":1.5,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})",
                                  R"({"Frame":3000000000,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})",
                                  R"({"Frame":null,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})",
                                  R"({"Frame":[4],"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})", good}) +
                             "]"),
         {"cell 0: \"Frame\" is not an integer", "cell 1: \"Frame\" is not an integer",
          "cell 2: \"Frame\" is not an integer", "cell 3: \"Frame\" is not an integer",
          "cell 4: \"Frame\" is not an integer"},
         {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, 9}}},
        {"direction not 1 or -1",
         Layout("Tiles", "[" + Row({R"({"Frame":2,"DirX":0,"DirY":-2,"Rotation":true,"Prefab":""})"}) + "]"),
         {"cell 0: \"DirX\" is not 1 or -1", "cell 0: \"DirY\" is not 1 or -1",
          "cell 0: \"Rotation\" is not an integer"},
         {{0, 2}}},
        {"prefab not a string",
         Layout("Tiles",
                "[" +
                    Row({R"({"Frame":2,"DirX":1,"DirY":1,"Rotation":0,"Prefab":7})",
                         R"({"Frame":2,"DirX":1,"DirY":1,"Rotation":0,"Prefab":{"a":"b"}})",
                         R"({"Frame":2,"DirX":1,"DirY":1,"Rotation":0,"Prefab":")" + longPath + "\"}"}) +
                    "]"),
         {"cell 0: \"Prefab\" is not a string", "cell 1: \"Prefab\" is not a string",
          "cell 2: \"Prefab\" is longer than"},
         {{0, 2}, {1, 2}, {2, 2}}},
        {"missing fields",
         Layout("Tiles", "[" + Row({R"({"Name":"x"})"}) + "]"),
         {"cell 0: \"Frame\" is missing", "cell 0: \"DirX\" is missing", "cell 0: \"DirY\" is missing",
          "cell 0: \"Rotation\" is missing", "cell 0: \"Prefab\" is missing"},
         {{0, -1}}},
    };
    for (const Case& c : cases) {
        auto r = LevelLayout::Read(c.text);
        // The count makes each list of expected problems complete. A truncated text, for instance,
        // must give the syntax error alone, without also naming the layers that never came.
        EXPECT_EQ(r.Problems.size(), c.problems.size()) << c.name;
        for (const auto& p : c.problems) EXPECT_TRUE(HasProblem(r, p)) << c.name << ": no problem " << p;
        // One bad field does not cost the cell its others: with DirX, DirY and Rotation all
        // refused, the frame is still 2.
        EXPECT_EQ(IndexedFrames(r.Level.Tiles), c.tiles) << c.name;
    }
}

// The reader accepts exactly JSON: anything else is one "not valid JSON" line.
TEST(LevelLayoutTest, OnlyStrictJsonIsAccepted) {
    // Both values are pasted in as raw JSON. A prefab must bring its own quotes, and it can carry
    // further fields behind it, as the last bad text does with Name.
    auto cellWith = [](const std::string& frame, const std::string& prefab) {
        return Layout("Tiles", "[{\"Cells\":[{\"Frame\":" + frame +
                                   ",\"DirX\":1,\"DirY\":1,\"Rotation\":0,\"Prefab\":" + prefab + "}]}]");
    };
    struct Good {
        std::string frame, prefab;
        int readFrame;
        std::string readPrefab;
    } good[] = {
        {"-2147483648", "\"a\\/b\"", -2147483648, "a/b"},
        {"0", "\"\\u0041\\\"\\\\\\n\"", 0, "A\"\\\n"},
        {"7", "\"\\ud83d\\ude00 \xc3\xa9\"", 7, "\xf0\x9f\x98\x80 \xc3\xa9"},
    };
    for (const Good& g : good) {
        auto r = LevelLayout::Read(cellWith(g.frame, g.prefab));
        ASSERT_TRUE(r.Problems.empty()) << g.prefab << ": " << r.Problems.front();
        EXPECT_EQ(r.Level.Tiles[0].Cells[0].Frame, g.readFrame);
        EXPECT_EQ(r.Level.Tiles[0].Cells[0].Prefab, g.readPrefab);
    }
    // All of these are valid JSON numbers, so the complaint is about the field and not the syntax.
    // 1e2 and 2.0 are whole numbers but not written as integers, and 2147483648 is one more than a
    // 32-bit int can hold.
    for (const char* frame : {"1e2", "2.0", "9223372036854775808", "-9223372036854775808", "2147483648",
                              "99999999999999999999999", "1e400"}) {
        auto r = LevelLayout::Read(cellWith(frame, "\"\""));
        EXPECT_EQ(r.Problems, (std::vector<std::string>{"Tiles row 0 cell 0: \"Frame\" is not an integer"}))
            << frame;
    }
    // The numbers break JSON's grammar, for example with a leading zero or a bare minus. The
    // strings have unknown escapes, one half of a surrogate pair without the other, a raw tab, or
    // bytes that are not valid UTF-8: a sequence cut short and an encoded surrogate. The rest
    // break the structure, such as a trailing comma, a comment or a second value after the first.
    const std::string bad[] = {
        cellWith("01", "\"\""),
        cellWith("-", "\"\""),
        cellWith("1.", "\"\""),
        cellWith("1e", "\"\""),
        cellWith("+1", "\"\""),
        cellWith("tru", "\"\""),
        cellWith("1", "\"\\x\""),
        cellWith("1", "\"\\ud800\""),
        cellWith("1", "\"\\udc00\""),
        cellWith("1", "\"a\tb\""),
        cellWith("1", "\"\xc3\""),
        cellWith("1", "\"\xed\xa0\x80\""),
        cellWith("1", "'a'"),
        "{\"Tiles\":[1,]}",
        "{\"Tiles\" []}",
        "{\"Tiles\":[]",
        "{Tiles:[]}",
        "// note\n{}",
        "{\"a\":1}{}",
        // Values the reader does not use are held to the same rules.
        "{\"Junk\":[01]}",
        "{\"Junk\":{\"a\":nul}}",
        "{\"Details\":[{\"Cells\":[],\"Extra\":\"\\x\"}]}",
        cellWith("1", "\"\",\"Name\":\"\\q\""),
    };
    for (const std::string& text : bad) {
        auto r = LevelLayout::Read(text);
        ASSERT_FALSE(r.Problems.empty()) << text;
        // A search and not an exact list, since a text can have other problems before its syntax
        // error: in the one with [1,] the row 1 is no object either.
        EXPECT_TRUE(HasProblem(r, "not valid JSON")) << text << ": " << r.Problems.front();
    }
}

// Most cells of a real layout are the converter's empty cell. It reads exactly like any other
// spelling of the same cell, near misses are read in full, and the text around it still counts.
TEST(LevelLayoutTest, ConvertersEmptyCellReadsLikeAnyOtherSpelling) {
    // Only the Layer value varies. It is not read, so two digits or even a string must make no
    // difference.
    auto empty = [](const std::string& layer) {
        return R"({"Name":"","Frame":-1,"Layer":)" + layer + R"(,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})";
    };
    // After the plain empty cells come the near misses: another frame, direction or prefab, a
    // second Frame, and no Prefab at all. The last one has a stray bracket that closes Cells early
    // and so breaks the JSON.
    const std::string cells[] = {
        empty("0"),
        empty("3"),
        empty("9"),
        empty("12"),
        empty("\"x\""),
        R"({"Name":"","Frame":-2,"Layer":0,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})",
        R"({"Name":"","Frame":-1,"Layer":0,"DirX":-1,"DirY":1,"Rotation":0,"Prefab":""})",
        R"({"Name":"","Frame":-1,"Layer":0,"DirX":1,"DirY":1,"Rotation":0,"Prefab":"Items/Gem"})",
        R"({"Name":"","Frame":-1,"Layer":0,"DirX":1,"DirY":1,"Rotation":0,"Prefab":"","Frame":4})",
        R"({"Name":"","Frame":-1,"Layer":0,"DirX":1,"DirY":1,"Rotation":0})",
        R"({"Name":"","Frame":-1,"Layer":0,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""}])",
    };
    for (const std::string& cell : cells) {
        // The added space changes the bytes but not the meaning, so this spelling serves as the
        // reference for whatever the reader does with the exact text.
        const std::string spaced = "{ " + cell.substr(1);  // the same cell in another spelling
        // The cell stands first and last in the row, so it is tried both before a comma and before
        // the closing bracket.
        auto r = LevelLayout::Read(Layout("Tiles", "[" + Row({cell, Cell(7), cell}) + "]"));
        auto expected = LevelLayout::Read(Layout("Tiles", "[" + Row({spaced, Cell(7), spaced}) + "]"));
        EXPECT_EQ(r.Level, expected.Level) << cell;
        EXPECT_EQ(r.Problems.size(), expected.Problems.size()) << cell;
        if (!HasProblem(r, "not valid JSON")) {  // whose byte offsets differ
            EXPECT_EQ(r.Problems, expected.Problems) << cell;
        }
    }

    // Cut short inside or right after an empty cell, the text is no JSON either way.
    const std::string head = "{\"Tiles\":[{\"Cells\":[" + Cell(7) + ",";
    // The cuts fall just before the cell's closing brace, just after it, and 20 characters in,
    // right behind the minus sign of the Frame value.
    for (std::size_t keep : {empty("0").size() - 1, empty("0").size(), std::size_t{20}}) {
        const std::string cut = empty("0").substr(0, keep);
        auto r = LevelLayout::Read(head + cut);
        EXPECT_TRUE(HasProblem(r, "not valid JSON")) << keep;
        // The cells kept before the cut must not depend on the spelling either.
        EXPECT_EQ(r.Level, LevelLayout::Read(head + "{ " + cut.substr(1)).Level) << keep;
    }

    // The cell cap counts them like any other cell.
    std::string many;
    // Ten cells more than the cap, each complete, so the cap is the only problem to report.
    for (std::size_t i = 0; i < LevelLayout::MaxCellsPerLayer + 10; ++i) many += (i ? "," : "") + empty("0");
    auto capped = LevelLayout::Read(Layout("Details", "[{\"Cells\":[" + many + "]}]"));
    EXPECT_EQ(LevelLayout::CellCount(capped.Level.Details), LevelLayout::MaxCellsPerLayer);
    EXPECT_EQ(capped.Problems, (std::vector<std::string>{"layer Details has more than 65536 cells; the rest is ignored"}));
}

TEST(LevelLayoutTest, DefaultsOfABadCellAreHarmless) {
    // DirX has the wrong type, and DirY and Rotation are missing. They fall back to 1, 1 and 0,
    // which neither mirrors nor turns the cell, while the readable Prefab is kept.
    auto r = LevelLayout::Read(
        Layout("Objects", "[" + Row({R"({"Frame":2,"DirX":"left","Prefab":"Items/Gem"})"}) + "]"));
    ASSERT_EQ(LevelLayout::CellCount(r.Level.Objects), 1u);
    const PickerCell& c = r.Level.Objects[0].Cells[0];
    EXPECT_EQ(c.DirX, 1);
    EXPECT_EQ(c.DirY, 1);
    EXPECT_EQ(c.Rotation, 0);
    EXPECT_EQ(c.Prefab, "Items/Gem");
}

TEST(LevelLayoutTest, AbsurdSizesAreCapped) {
    // Too many cells in one layer: the first ones are kept, one problem.
    std::string cells;
    std::size_t n = LevelLayout::MaxCellsPerLayer + 10;
    // A cell adds at most three characters, a comma and two braces, so four per cell is room
    // enough without growing the string again.
    cells.reserve(n * 4);
    // An empty object lacks all five required fields, so the problems run far past MaxProblems as
    // well.
    for (std::size_t i = 0; i < n; ++i) cells += i ? ",{}" : "{}";
    auto many = LevelLayout::Read(Layout("Details", "[{\"Cells\":[" + cells + "]}]"));
    EXPECT_EQ(LevelLayout::CellCount(many.Level.Details), LevelLayout::MaxCellsPerLayer);
    EXPECT_TRUE(HasProblem(many, "layer Details has more than 65536 cells"));
    // The two lines beyond MaxProblems leave room for the cell cap and for the count of problems
    // not listed.
    EXPECT_EQ(many.Problems.size(), LevelLayout::MaxProblems + 2);  // the missing fields beyond are counted
    EXPECT_TRUE(HasProblem(many, "more layout problems"));

    // Too many rows.
    std::string rows;
    // The rows are empty, so the row cap is reached without touching the cell cap.
    for (std::size_t i = 0; i < LevelLayout::MaxRowsPerLayer + 3; ++i)
        rows += i ? ",{\"Cells\":[]}" : "{\"Cells\":[]}";
    auto tall = LevelLayout::Read(Layout("Tiles", "[" + rows + "]"));
    EXPECT_EQ(tall.Level.Tiles.size(), LevelLayout::MaxRowsPerLayer);
    EXPECT_EQ(tall.Problems,
              (std::vector<std::string>{"layer Tiles has more than 65536 rows; the rest is ignored"}));

    // A text above the cap is not parsed at all.
    auto huge = LevelLayout::Read(std::string(LevelLayout::MaxTextBytes + 1, ' '));
    // Blank text would otherwise be invalid JSON; a single problem about the size shows that the
    // check comes before parsing.
    ASSERT_EQ(huge.Problems.size(), 1u);
    EXPECT_TRUE(HasProblem(huge, "larger than"));

    // Nesting far deeper than a layout needs is refused, whatever the key.
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    auto nested = LevelLayout::Read("{\"Junk\":" + deep +
                                    ",\"Details\":[],\"Objects\":[],\"Tiles\":[],\"Background\":[]}");
    // Refusing the depth ends the reading: the layers after Junk are not reported as missing.
    EXPECT_EQ(nested.Problems.size(), 1u);
    EXPECT_TRUE(HasProblem(nested, "nested deeper than 1024"));
}

}  // namespace
}  // namespace game
