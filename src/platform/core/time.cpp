/*
 * Validates new step lengths and time scales, keeping the old value when one is refused, and reads
 * the wall clock, where a pinned value of zero or more wins.
 */
#include "platform/core/time.h"

#include <chrono>
#include <algorithm>
#include <cmath>

namespace platform {

void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0001f) _fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0) _timeScale = std::min(scale, MaximumTimeScale);
}

double Time::UtcNow() const {
    if (_pinnedWallClock >= 0) return _pinnedWallClock;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
