// The text format of the art: palettes, frames, outlines, includes and copies, and what a
// broken source reports without losing the frames around the fault.
#include <gtest/gtest.h>

#include <map>

#include "platform/render/pixel_sheet_reader.h"

using namespace platform;

namespace {

// Packed as red, green, blue, alpha from the highest byte down. Blue carries alpha 0x80 to match
// the eight-digit colours in the texts below; six-digit ones come out with alpha 0xFF.
constexpr std::uint32_t Red = 0xFF0000FF, Blue = 0x0000FF80;

// Includes are looked up in `files` by their exact path, never on disk. A path absent from the map
// gives nullopt, which the reader reports as not found. The lambda holds its own copy of the map.
PixelSheetReader::ReadResult Read(std::string_view text, std::map<std::string, std::string> files = {}) {
    return PixelSheetReader::Read("test", text, [files](std::string_view path) -> std::optional<std::string> {
        auto it = files.find(std::string(path));
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
}

std::string Problems(const PixelSheetReader::ReadResult& r) {
    std::string out;
    for (auto& p : r.Problems) out += p + "\n";
    return out;
}

TEST(PixelSheetReaderTest, FramesBecomeScaledSpritesAtTheirIndexWithGapsLeftEmpty) {
    auto r = Read(R"(# two frames, index 1 left out
size 2 2
scale 2
ppu 4
pivot 0.5 0
color r FF0000   red
color b 0000FF80 half-clear blue
frame 0 first
r.
.b
frame 2 third pivot 0 1
rr
rr
)");
    ASSERT_TRUE(r.Problems.empty()) << Problems(r);
    const SpriteSheet& sheet = *r.Sheet;
    // The count is the highest index plus one, so the unused index 1 still takes a slot, which
    // holds null.
    ASSERT_EQ(sheet.Count(), 3);
    EXPECT_EQ(sheet.At(1), nullptr);
    SpritePtr first = sheet.At(0), third = sheet.At(2);
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->Name, "first");
    EXPECT_EQ(third->Index, 2);
    EXPECT_EQ(sheet.Find("third"), third);
    // Each character is scale × scale pixels; '.' stays clear.
    EXPECT_EQ(first->Rectangle.width, 4);
    // The r at column 0, row 0 fills pixels 0 to 1 both ways, and the b at column 1, row 1 fills 2
    // to 3. Rows run downwards from the top, as written.
    EXPECT_EQ(first->PixelAt(0, 0), Red);
    EXPECT_EQ(first->PixelAt(1, 1), Red);
    EXPECT_EQ(first->PixelAt(2, 0), 0u);
    EXPECT_EQ(first->PixelAt(3, 3), Blue);
    // Two characters at scale 2 make 4 pixels, and 4 pixels at 4 per unit make 1 unit.
    EXPECT_EQ(first->WorldSize(), Vec2(1, 1));
    EXPECT_EQ(first->Pivot, Vec2(0.5f, 0));
    // A pivot on the frame line overrides the sheet's own for that frame alone.
    EXPECT_EQ(third->Pivot, Vec2(0, 1));
    // No outline given: the whole cell, around the pivot.
    ASSERT_EQ(first->Outlines.size(), 1u);
    EXPECT_EQ(first->Outlines[0], first->BoxOutline());
}

// Outlines are written in fractions of the cell from its bottom-left and come out in world
// units around the pivot, counter-clockwise whichever way they were written.
TEST(PixelSheetReaderTest, OutlinesByNameOrByPointsAroundThePivot) {
    auto r = Read(R"(size 4 4
ppu 2
frame 0 slope outline slope-right
....
....
....
....
frame 1 written-clockwise outline 0,0 0,1 1,0
....
....
....
....
frame 2 decoration outline none
....
....
....
....
frame 3 two-parts outline half outline top
....
....
....
....
)");
    ASSERT_TRUE(r.Problems.empty()) << Problems(r);
    const auto& slope = r.Sheet->At(0)->Outlines;
    ASSERT_EQ(slope.size(), 1u);
    // The cell is 4 pixels at 2 per unit, so 2 units wide, with the pivot at its centre when none
    // is given. A corner at fraction 0 lands at (0 - 0.5) × 2 = -1, and one at 1 lands at 1.
    EXPECT_EQ(slope[0], (std::vector<Vec2>{{-1, -1}, {1, -1}, {1, 1}}));
    const auto& turned = r.Sheet->At(1)->Outlines;
    ASSERT_EQ(turned.size(), 1u);
    // The points are reversed as a whole: 0,0 0,1 1,0 becomes 1,0 0,1 0,0 before scaling. The
    // comparison is exact, so the starting point matters too.
    EXPECT_EQ(turned[0], (std::vector<Vec2>{{1, -1}, {-1, 1}, {-1, -1}}));
    // An explicit none gives no outline at all, unlike leaving the word out, which gives the whole
    // cell.
    EXPECT_TRUE(r.Sheet->At(2)->Outlines.empty());
    EXPECT_EQ(r.Sheet->At(3)->Outlines.size(), 2u);
    for (const char* name : {"full", "half", "top", "slope-right", "slope-left", "gentle-right-low",
                             "gentle-right-high", "gentle-left-high", "gentle-left-low"}) {
        auto outline = PixelSheetReader::NamedOutline(name);
        ASSERT_TRUE(outline && outline->size() == 1) << name;
        for (Vec2 p : outline->front()) EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << name;
    }
    EXPECT_FALSE(PixelSheetReader::NamedOutline("steep"));
}

// A world's sheet is the shared shapes in its own colours; a copy redraws frames with other
// letters, as player two is player one in her colours.
TEST(PixelSheetReaderTest, IncludesTakeThisFilesColoursAndCopiesSwapLetters) {
    std::map<std::string, std::string> files = {{"parts/shapes.art", R"(size 1 1
color a 00FF00
frame 0 ground
a
)"}};
    // Both colour lines come after the frames that need them: a is redefined after the include,
    // and b is set after the copy. Letters must therefore be turned into colours only once the
    // whole text is read. The map ab swaps letter a for b in the copy, so index 3 is blue while
    // index 0 stays red.
    auto r = Read(R"(include parts/shapes.art
color a FF0000
copy 0 at 3 rename ground water map ab
color b 0000FF80
)",
                  files);
    ASSERT_TRUE(r.Problems.empty()) << Problems(r);
    ASSERT_EQ(r.Sheet->Count(), 4);
    EXPECT_EQ(r.Sheet->At(0)->PixelAt(0, 0), Red);
    EXPECT_EQ(r.Sheet->At(3)->Name, "water");
    EXPECT_EQ(r.Sheet->At(3)->PixelAt(0, 0), Blue);
}

struct BrokenCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    const char* problem;  // part of the reported line
    // Counts the non-null sprites, not the sheet's slots.
    int framesKept;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class PixelSheetReaderBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PixelSheetReaderBrokenTest, ReportsTheLineAndKeepsTheRest) {
    const BrokenCase& c = GetParam();
    // loop.art includes itself, so reading it ends only at the reader's nesting limit. Cases that
    // don't include it are unaffected.
    auto r = Read(c.text, {{"loop.art", "include loop.art\n"}});
    ASSERT_FALSE(r.Problems.empty());
    // Only the first problem is matched, since one fault may lead to further reports.
    EXPECT_NE(r.Problems.front().find(c.problem), std::string::npos) << Problems(r);
    int kept = 0;
    for (auto& s : r.Sheet->Sprites) kept += s != nullptr;
    EXPECT_EQ(kept, c.framesKept);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PixelSheetReaderBrokenTest,
    ::testing::Values(
        BrokenCase{"ShortRow", "size 2 1\nframe 0\nx\nframe 1\nxx\n", "test:2: frame 0 needs 1 rows of 2", 1},
        BrokenCase{"FrameBeforeSize", "frame 0\nx\nsize 1 1\nframe 1\nx\n", "frame before 'size'", 1},
        BrokenCase{"BadColour", "size 1 1\ncolor x red\nframe 0\nx\n", "colour 'red'", 1},
        BrokenCase{"UnknownKey", "size 1 1\nmirror all\nframe 0\nx\n", "cannot read 'mirror all'", 1},
        BrokenCase{"IncludeLeavesTheFolder", "include ../secret.art\nsize 1 1\nframe 0\nx\n",
                   "leaves the art folder", 1},
        BrokenCase{"MissingInclude", "include parts/none.art\nsize 1 1\nframe 0\nx\n", "not found", 1},
        BrokenCase{"IncludeLoop", "include loop.art\nsize 1 1\nframe 0\nx\n", "nest too deep", 1},
        BrokenCase{"OutlineOfTwoPoints", "size 1 1\nframe 0 outline 0,0 1,1\nx\nframe 1\nx\n",
                   "cannot read the frame line", 1},
        BrokenCase{"HugeFrame", "size 100000 1\nframe 0\nx\n", "cannot read 'size", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
