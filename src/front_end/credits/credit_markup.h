#pragma once
// The credits mark-up, one line of the roll at a time. A line holds columns separated by
// '|' and tags of the form \name{"value"}: "text" switches the text style, "img" adds a
// picture, "event" raises a named event when the line comes in. Plain characters outside a
// tag are the column's text; a column's text is trimmed and an empty column adds no item,
// but every '|' still counts a column.
//
// Reading never fails: what cannot be read (an unclosed tag, an unknown tag, a quote left
// open, a line far too long) is left out and named in `problems`, and the rest of the line
// stands. Free of the engine, so a fuzzer can drive it alone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct CreditMarkupItem {
    enum class Kind { Text, Style, Image, Event };
    Kind kind = Kind::Text;
    std::string value;  // the text, or the tag's value
};

struct CreditMarkupLine {
    std::vector<CreditMarkupItem> items;  // in the order they appear
    int columns = 1;                      // 1 + the number of '|' outside tags
    std::vector<std::string> problems;
};

class CreditMarkup {
public:
    // A line this long is not read at all (a credits line is a few dozen characters).
    static constexpr std::size_t MaxLineLength = 4096;

    // The text split at each line feed, every line trimmed of white space at both ends.
    static std::vector<std::string> SplitLines(std::string_view text);
    static CreditMarkupLine ParseLine(std::string_view line);
    static std::string Trim(std::string_view text);
};

}  // namespace game
