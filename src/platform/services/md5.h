#pragma once
#include <string>
#include <string_view>

namespace platform {

// MD5 of the bytes, as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform
