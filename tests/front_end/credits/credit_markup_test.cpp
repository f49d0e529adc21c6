/*
 * Checks how credit text is read: a line is parsed into columns and items, the result is written
 * out as one short string, and that is compared with a table of expected strings. Each row also
 * gives the number of problems reported, so faulty markup has to be both skipped and noted. Two
 * tests outside the table cover splitting a text into lines and the limit on a line's length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/credits/credit_markup.h"

using namespace game;
using Kind = CreditMarkupItem::Kind;

namespace {

// The column count stands apart from the items because an empty column makes none: "a||c" gives
// "3: T[a] T[c]".
std::string Describe(const CreditMarkupLine& line) {
    std::string out = std::to_string(line.columns) + ":";
    for (const auto& item : line.items) {
        const char* kind = item.kind == Kind::Text ? "T" : item.kind == Kind::Style ? "S" : item.kind == Kind::Image ? "I" : "E";
        out += std::string(" ") + kind + "[" + item.value + "]";
    }
    return out;
}

struct LineCase {
    const char* name;
    const char* line;
    const char* expected;  // columns, then the items in order
    int problems;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CreditLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CreditLine, ReadsColumnsTagsAndTexts) {
    CreditMarkupLine parsed = CreditMarkup::ParseLine(GetParam().line);
    EXPECT_EQ(Describe(parsed), GetParam().expected);
    EXPECT_EQ(static_cast<int>(parsed.problems.size()), GetParam().problems);
}

const LineCase Lines[] = {
    {"Empty", "", "1:", 0},
    {"ThreeColumns", "a|b|c", "3: T[a] T[b] T[c]", 0},
    {"EmptyColumnMakesNoItem", "a||c", "3: T[a] T[c]", 0},
    {"ColumnsTrimmed", "  Design  |  The team ", "2: T[Design] T[The team]", 0},
    {"StyleThenText", "\\text{\"Heading\"}Made by", "1: S[Heading] T[Made by]", 0},
    {"StylePerColumn", "\\text{\"Role\"}Music|\\text{\"Name\"}The team", "2: S[Role] T[Music] S[Name] T[The team]", 0},
    {"EventAlone", "\\event{\"finish\"}", "1: E[finish]", 0},
    {"TwoImagesOneColumn", "\\img{\"dez\"}\\img{\"gem\"}", "1: I[dez] I[gem]", 0},
    {"NameTrimmedValueNot", "\\ img {\" a b \"}", "1: I[ a b ]", 0},
    {"QuotesAndBracesOutsideTagsAreText", "say \"hi\" {x}", "1: T[say \"hi\" {x}]", 0},
    {"OpenBraceDroppedEvenQuoted", "\\img{\"a{b\"}", "1: I[ab]", 0},
    {"BarInsideTagIsNoColumn", "\\img{\"a|b\"}", "1: I[a|b]", 0},
    {"UnclosedTagDropped", "abc\\img{\"x\"", "1: T[abc]", 1},
    {"UnknownTagSkipped", "\\bold{\"x\"}Name", "1: T[Name]", 1},
    {"QuoteLeftOpenSkipsTheTag", "\\img{\"pic}rest", "1: T[rest]", 1},
    {"NoQuotesIsAnUnknownName", "\\img{pic}", "1:", 1},
};

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Lines, CreditLine, ::testing::ValuesIn(Lines), [](const auto& info) { return info.param.name; });

TEST(CreditMarkupTest, TextSplitsAtLineFeedsAndEveryLineIsTrimmed) {
    EXPECT_EQ(CreditMarkup::SplitLines(""), std::vector<std::string>{""});
    // The carriage return goes with the trimming, and two line feeds at the end leave two empty
    // lines.
    EXPECT_EQ(CreditMarkup::SplitLines("  a \r\n\tb|c\n\n"), (std::vector<std::string>{"a", "b|c", "", ""}));
}

TEST(CreditMarkupTest, AFarTooLongLineIsNotReadAtAll) {
    std::string line(10u << 20, 'x');
    // The bar would make two columns if the line were read, so the count of 1 below shows that it
    // was not.
    line[5] = '|';
    CreditMarkupLine parsed = CreditMarkup::ParseLine(line);
    EXPECT_TRUE(parsed.items.empty());
    EXPECT_EQ(parsed.columns, 1);
    ASSERT_EQ(parsed.problems.size(), 1u);
    // The limit itself is still allowed: a line of exactly that length gives its one text.
    const std::string atLimit(CreditMarkup::MaxLineLength, 'y');
    EXPECT_EQ(CreditMarkup::ParseLine(atLimit).items.size(), 1u);
}

}  // namespace
