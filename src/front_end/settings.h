#pragma once
// The settings file "/gamesettings.json": what the options screen last saved.
#include <tuple>

#include "platform/services/json_record.h"

namespace game {

class Settings {
public:
    static constexpr const char* FileName = "/gamesettings.json";

    bool fullscreen = false;
    int textureQuality = 0;   // the texture dropdown's index: 0 full size, each step halves
    int antialiasing = 1;     // samples: 2 to the power of the anti-aliasing dropdown's index
    int vSync = 0;            // the v-sync dropdown's index
    int resolutionIndex = 0;  // into the display's list of resolutions
    float volume = 1;

    static constexpr auto Fields() {
        using platform::JsonField;
        return std::tuple{JsonField("fullscreen", &Settings::fullscreen),
                          JsonField("textureQuality", &Settings::textureQuality),
                          JsonField("antialiasing", &Settings::antialiasing),
                          JsonField("vSync", &Settings::vSync),
                          JsonField("resolutionIndex", &Settings::resolutionIndex),
                          JsonField("volume", &Settings::volume)};
    }
};

}  // namespace game
