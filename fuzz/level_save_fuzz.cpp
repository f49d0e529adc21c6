// Feeds arbitrary text to the per-level save reader: it must never crash, throw or leak,
// and what it reads must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/run/picker_level_save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto save = game::PickerLevelSave::Read(text);
    if (!save) return 0;
    auto again = game::PickerLevelSave::Read(save->Write());
    if (!again || !(*again == *save)) std::abort();
    return 0;
}
