#pragma once
#include <string_view>

namespace platform {

// A bare address, strictly: ASCII only, one '@', a dot-atom local part of at most 64
// characters, a domain of two or more labels of letters, digits and inner hyphens (each
// at most 63), at most 254 characters in all. Display-name and quoted forms are refused.
bool IsValidEmailAddress(std::string_view address);

}  // namespace platform
