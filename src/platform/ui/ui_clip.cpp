/*
 * Builds two-key fade clips and samples tracks by linear interpolation. Sample expects keys in
 * ascending time.
 */
#include "platform/ui/ui_clip.h"

#include "platform/core/math.h"

namespace platform {

UiClip UiClip::Fade(std::string name, float fromAlpha, float toAlpha, float seconds, float fromScale, float toScale) {
    UiClip c;
    c.Name = std::move(name);
    c.Length = seconds > 0 ? seconds : 0;
    c.Alpha = {{0, fromAlpha}, {c.Length, toAlpha}};
    // With both scales at 1 there is no scale track, so the panel keeps its own scale.
    if (fromScale != 1 || toScale != 1) c.Scale = {{0, fromScale}, {c.Length, toScale}};
    return c;
}

float UiClip::Sample(const std::vector<UiClipKey>& keys, float time) {
    if (keys.empty()) return 0;
    if (time <= keys.front().Time) return keys.front().Value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const UiClipKey& a = keys[i - 1];
        const UiClipKey& b = keys[i];
        // Keys (0, 0) and (2, 1) give 0.25 at time 0.5. Where two keys share a time, the earlier
        // one holds at that exact time and the later one takes over after it.
        if (time <= b.Time) {
            float span = b.Time - a.Time;
            return span > 0 ? mathf::Lerp(a.Value, b.Value, (time - a.Time) / span) : b.Value;
        }
    }
    return keys.back().Value;
}

}  // namespace platform
