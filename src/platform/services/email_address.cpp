/*
 * Checks an address by splitting it at its single '@' and testing each side. Both sides must be
 * dot-separated runs of permitted characters, and the domain is then walked label by label for the
 * stricter hyphen and length rules.
 */
#include "platform/services/email_address.h"

#include <cstring>

namespace platform {

namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// strchr also matches the string's terminator, so a null character has to be ruled out first.
bool IsAtext(char c) { return IsAlnum(c) || (c != '\0' && std::strchr("!#$%&'*+/=?^_`{|}~-", c) != nullptr); }

bool IsDotAtom(std::string_view s, bool (*allowed)(char)) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.') {
            // Reading one past i stays in range because a dot in last place was refused above.
            if (s[i + 1] == '.') return false;
        } else if (!allowed(s[i])) {
            return false;
        }
    }
    return true;
}

bool IsLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!IsAlnum(c) && c != '-') return false;
    return true;
}

}  // namespace

bool IsValidEmailAddress(std::string_view address) {
    if (address.empty() || address.size() > 254) return false;
    std::size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    std::string_view local = address.substr(0, at);
    std::string_view domain = address.substr(at + 1);
    if (local.size() > 64 || !IsDotAtom(local, IsAtext)) return false;
    if (!IsDotAtom(domain, [](char c) { return IsAlnum(c) || c == '-'; })) return false;
    if (domain.find('.') == std::string_view::npos) return false;
    std::size_t start = 0;
    // For "a.bc" the labels are [0, 1) and [2, 4); start then becomes 5, past the size of 4, and
    // the loop ends.
    while (start <= domain.size()) {
        std::size_t dot = domain.find('.', start);
        if (dot == std::string_view::npos) dot = domain.size();
        if (!IsLabel(domain.substr(start, dot - start))) return false;
        start = dot + 1;
    }
    return true;
}

}  // namespace platform
