// Level sources are hand-written text the converter turns into layouts: any bytes must give
// either errors or a layout the game reads back without a problem, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tools/level_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    std::string layout = game::LevelSource::Convert(text, errors);
    if (errors.empty() && !game::LevelLayout::Read(layout).Problems.empty()) __builtin_trap();
    return 0;
}
