// The credits mark-up reader on any text: split into lines, each line read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "front_end/credits/credit_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& line : game::CreditMarkup::SplitLines(text)) {
        game::CreditMarkupLine parsed = game::CreditMarkup::ParseLine(line);
        if (parsed.columns < 1) __builtin_trap();
        for (const auto& item : parsed.items)
            if (item.kind == game::CreditMarkupItem::Kind::Text && item.value.empty()) __builtin_trap();
    }
    return 0;
}
