/*
 * Turns credits text into trimmed lines, and one line into a list of items, a column count and a
 * list of problems. ParseLine makes a single pass with two states, inside or outside a tag,
 * filling separate buffers for column text, tag name and tag value. No state is kept between
 * calls.
 */
#include "front_end/credits/credit_markup.h"

namespace game {

namespace {

// Listed by hand because std::isspace needs a value that fits an unsigned char, while bytes of
// UTF-8 text can be negative as char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string CreditMarkup::Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// There is one more line than there are feeds: "a\n" gives "a" and an empty line, and an empty
// text gives one empty line.
std::vector<std::string> CreditMarkup::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back(Trim(text.substr(start)));
            return lines;
        }
        lines.push_back(Trim(text.substr(start, feed - start)));
        start = feed + 1;
    }
}

CreditMarkupLine CreditMarkup::ParseLine(std::string_view line) {
    CreditMarkupLine out;
    if (line.size() > MaxLineLength) {
        out.problems.push_back("a line of " + std::to_string(line.size()) + " characters is too long to read");
        return out;
    }
    std::string column, name, value;
    bool inTag = false, quoting = false;
    // Column text is added only at a '|' or at the line's end, so a tag inside a column comes
    // before that column's text in the items.
    auto endColumn = [&] {
        std::string text = Trim(column);
        if (!text.empty()) out.items.push_back({CreditMarkupItem::Kind::Text, std::move(text)});
        column.clear();
    };
    auto closeTag = [&] {
        std::string tag = Trim(name);
        if (quoting) {
            out.problems.push_back("the tag \"" + tag + "\" leaves a quote open");
            return;
        }
        if (tag == "text") out.items.push_back({CreditMarkupItem::Kind::Style, value});
        else if (tag == "img") out.items.push_back({CreditMarkupItem::Kind::Image, value});
        else if (tag == "event") out.items.push_back({CreditMarkupItem::Kind::Event, value});
        else out.problems.push_back("unknown tag \"" + tag + "\"");
    };
    for (char c : line) {
        if (!inTag) {
            if (c == '|') {
                endColumn();
                ++out.columns;
            } else if (c == '\\') {
                inTag = true;
                quoting = false;
                name.clear();
                value.clear();
            } else {
                column += c;
            }
            continue;
        }
        // Quoted characters build the value and the others the name: \img{"a"} gives name img and
        // value a.
        if (c == '"') {
            quoting = !quoting;
        } else if (c == '{') {
            // dropped, even between quotes
        } else if (c == '}') {
            // A '}' ends the tag even between quotes, so a value cannot hold one; closeTag then
            // reports the open quote.
            closeTag();
            inTag = false;
            quoting = false;
        } else if (quoting) {
            value += c;
        } else {
            name += c;
        }
    }
    // An unclosed tag has swallowed the rest of the line, including any '|', which then counts no
    // column.
    if (inTag) out.problems.push_back("the tag \"" + Trim(name) + "\" is not closed");
    endColumn();
    return out;
}

}  // namespace game
