/*
 * Turns text into JSON values and back without exceptions, reporting malformed or oversized text
 * as an empty optional.
 */
#include "platform/services/json_record.h"

#include <charconv>

namespace platform {

std::optional<OrderedJson> ParseJson(std::string_view text, std::size_t limit) {
    if (text.size() > limit) return std::nullopt;
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    OrderedJson json = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

std::string DumpJson(const OrderedJson& value) {
    return value.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

OrderedJson JsonFloat(float value) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(value)) return nullptr;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The double nearest the float's shortest decimal prints as that decimal again.
    double widened = 0;
    std::from_chars(buffer, result.ptr, widened);
    return OrderedJson(widened);
}

}  // namespace platform
