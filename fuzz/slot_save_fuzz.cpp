// Feeds arbitrary text to the slot save reader: it must never crash, throw or leak; what it
// reads lies inside every limit (reading it again reports nothing) and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/run/picker_save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto save = game::PickerSave::Read(text);
    if (!save) return 0;
    std::vector<std::string> problems;
    auto again = game::PickerSave::Read(save->Write(), &problems);
    if (!again || !(*again == *save) || !problems.empty()) std::abort();
    return 0;
}
