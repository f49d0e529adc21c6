#pragma once
// The words of a line of a text format (replays, level sources): runs of characters between
// blanks (spaces, tabs and carriage returns, so files saved with Windows line ends or
// trailing blanks read the same). The views point into the line.
#include <string_view>
#include <vector>

namespace platform {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Words(std::string_view line);

}  // namespace platform
