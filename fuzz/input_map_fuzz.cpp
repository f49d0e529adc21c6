// Input map files come from the asset folder, which players can edit: any bytes must give
// either maps or a clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/input_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {platform::ControllerKind::Keyboard, platform::ControllerKind::Gamepad}) {
        platform::InputMapSet maps;
        std::string error;
        if (!maps.Parse(text, kind, error) && error.empty()) __builtin_trap();
        for (int category = 0; category < 3; ++category) maps.Find(category, 0, 0);
    }
    return 0;
}
