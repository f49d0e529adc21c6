#pragma once
// The words of a line of a text format (replays, level sources): runs of characters between
// spaces and tabs. The views point into the line.
#include <string_view>
#include <vector>

namespace platform {

std::vector<std::string_view> Words(std::string_view line);

}  // namespace platform
