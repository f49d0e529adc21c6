/*
 * Converts sorting layer names to numbers and back by their place in one fixed array.
 */
#include "platform/render/sorting_layers.h"

#include <array>

namespace platform {

namespace {
// Must match the place of "Default" in Names. Subtracting it makes "Background" -1 and "Overlay"
// 5, so reordering the array changes what is drawn over what.
constexpr int DefaultPosition = 1;
constexpr std::array<std::string_view, 7> Names = {"Background", "Default",          "Between", "Characters",
                                                   "Foreground", "VisibleParticles", "Overlay"};
}  // namespace

int SortingLayers::Index(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<int>(i) - DefaultPosition;
    return 0;
}

bool SortingLayers::Has(std::string_view name) {
    for (auto n : Names)
        if (n == name) return true;
    return false;
}

std::string_view SortingLayers::Name(int index) {
    int i = index + DefaultPosition;
    if (i < 0 || i >= static_cast<int>(Names.size())) return "Default";
    return Names[static_cast<std::size_t>(i)];
}

}  // namespace platform
