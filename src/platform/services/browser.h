#pragma once
#include <string_view>

namespace platform {

class Engine;

// Opens a web page in the system browser through SDL (never a shell). Only https URLs
// without spaces or control characters are opened. Headless runs only log the request.
bool OpenUrl(Engine& engine, std::string_view url);
bool IsOpenableUrl(std::string_view url);

}  // namespace platform
