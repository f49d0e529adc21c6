/*
 * Translates between layer numbers and names through one fixed table in which a name's position is
 * its layer number.
 */
#include "platform/core/layers.h"

namespace platform {

const std::array<std::string_view, Layers::Count> Layers::Names = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Splash", "",
    "Platforms", "Player", "OneWayPlatforms", "Projectiles", "Enemies", "Hazards", "Safe", "",
    "", "", "", "Foreground", "", "", "", "",
    "", "", "", "", "", "", "", ""};

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names[layer];
}

}  // namespace platform
