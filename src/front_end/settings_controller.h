#pragma once
// The options screen: each control applies its setting to the display at once and records
// it; the save button writes the record to the settings file and closes the screen. When
// the screen opens, the file is read back into the controls, which applies it.
#include <vector>

#include "front_end/settings.h"
#include "platform/core/engine.h"
#include "platform/services/display.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {

class SettingsController : public platform::Component {
public:
    platform::Ref<platform::Toggle> fullscreenToggle;
    platform::Ref<platform::Dropdown> resolutionDrop, textQualityDrop, antialiasingDrop, vSyncDrop;
    platform::Ref<platform::Slider> volume;
    platform::Ref<platform::Button> saveButton;
    // Shown when the settings could not be written (the screen then stays open).
    platform::Ref<platform::Text> saveNotice;
    std::vector<platform::DisplayMode> resolutions;
    Settings gameSettings;

    void OnEnable() override;

    void FullscreenToggle();
    void ResolutionChange();
    void TextQChange();
    void AntialiasingChange();
    void VsyncChange();
    void VolumeChange();
    void saveSettings();
    void loadSettings();

private:
    void Attach();
    void ShowNotice(bool shown);
    bool _attached = false;
};

}  // namespace game
