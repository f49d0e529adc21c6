#pragma once
// Sorting layers by name, back to front. "Default" is 0; unknown names sort as "Default".
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortingLayers {
public:
    // "Background", "Default", "Between", "Characters", "Foreground", "VisibleParticles", "Overlay".
    static int Index(std::string_view name);
    static bool Has(std::string_view name);
    static std::string_view Name(int index);
};

}  // namespace platform
