#pragma once
// A short animation of a UI panel: its group alpha and its scale over time, from key to
// key in straight lines. "Fade In" and "Fade out" panels are made with Fade().
#include <string>
#include <vector>

namespace platform {

struct UiClipKey {
    float Time = 0;
    float Value = 0;
};

struct UiClip {
    std::string Name;
    float Length = 0;
    std::vector<UiClipKey> Alpha;  // empty: alpha left alone
    std::vector<UiClipKey> Scale;  // uniform x/y scale; empty: left alone

    static UiClip Fade(std::string name, float fromAlpha, float toAlpha, float seconds, float fromScale = 1,
                       float toScale = 1);
    // The value of a track at a time (held before the first key and after the last).
    static float Sample(const std::vector<UiClipKey>& keys, float time);
};

}  // namespace platform
