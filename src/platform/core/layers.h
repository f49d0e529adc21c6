#pragma once
// The 32 named layers objects stand on. The names are shared with scenes and templates;
// the game looks most of them up by name and a few by number (6, 9, 12, 13, 19).
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Splash = 6;
    static constexpr int Platforms = 8;
    static constexpr int Player = 9;
    static constexpr int OneWayPlatforms = 10;
    static constexpr int Projectiles = 11;
    static constexpr int Enemies = 12;
    static constexpr int Hazards = 13;
    static constexpr int Safe = 14;
    static constexpr int Foreground = 19;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0..31.
    static std::string_view LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    template <class... Names>
    static std::uint32_t GetMask(Names... names) {
        std::uint32_t mask = 0;
        for (std::string_view n : {std::string_view(names)...}) {
            int l = NameToLayer(n);
            if (l >= 0) mask |= 1u << l;
        }
        return mask;
    }
    static constexpr std::uint32_t Bit(int layer) { return layer >= 0 && layer < Count ? 1u << layer : 0u; }
    static constexpr std::uint32_t All = 0xFFFFFFFFu;

private:
    static const std::array<std::string_view, Count> Names;
};

}  // namespace platform
