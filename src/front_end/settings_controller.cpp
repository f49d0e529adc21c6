/*
 * Keeps the options screen's controls, the display and the `gameSettings` record in step. A
 * control that changes calls its handler, which reads the control, applies the value to Display
 * and records it; saving then writes the record and closes the screen through the main menu.
 * OnEnable relies on its order: the handlers and resolution entries must be in place before the
 * file is loaded, because loading works by setting the controls.
 */
#include "front_end/settings_controller.h"

#include <algorithm>

#include "front_end/menu_controller.h"
#include "platform/services/files.h"
#include "platform/services/record_file.h"

namespace game {

using namespace platform;

namespace {

// An empty list gives 0 rather than -1, because std::clamp needs an upper bound that is not below
// the lower one.
int LastIndex(const Dropdown& drop) { return std::max(0, static_cast<int>(drop.Options().size()) - 1); }

// 2 to the power of an anti-aliasing entry: 1, 2, 4, 8 ... samples.
int Samples(int index) { return 1 << std::clamp(index, 0, 16); }

}  // namespace

// Reading the controls first means that a save with no settings file yet writes what the screen
// shows. A control missing from the scene leaves its field as it was.
void SettingsController::OnEnable() {
    // 1. the record starts from what the controls show
    if (Toggle* toggle = fullscreenToggle.Get()) gameSettings.fullscreen = toggle->IsOn();
    if (Dropdown* drop = textQualityDrop.Get()) gameSettings.textureQuality = drop->Value();
    // The record holds the sample count, not the dropdown's index: entry 3 is stored as 8.
    if (Dropdown* drop = antialiasingDrop.Get()) gameSettings.antialiasing = Samples(drop->Value());
    if (Dropdown* drop = vSyncDrop.Get()) gameSettings.vSync = drop->Value();
    if (Dropdown* drop = resolutionDrop.Get()) gameSettings.resolutionIndex = drop->Value();
    if (Slider* slider = volume.Get()) gameSettings.volume = slider->Value();
    // Hides a notice left by a failed save when the screen is opened again.
    ShowNotice(false);
    // 2. and 3. the handlers and the resolution entries, once however often the screen opens
    Attach();
    // 4. the saved settings
    loadSettings();
}

void SettingsController::Attach() {
    // A second pass would add every listener and every resolution label again, so one change would
    // run its handler twice.
    if (_attached) return;
    _attached = true;
    Ref<SettingsController> self(*this);
    // The lambda accepts and drops whatever arguments an event passes, so one form fits toggles,
    // dropdowns, sliders and buttons; the handlers read the control themselves. It holds a Ref
    // instead of `this`, so an event that arrives after the controller has gone does nothing.
    auto call = [self](void (SettingsController::*handler)()) {
        return [self, handler](auto&&...) {
            if (SettingsController* controller = self.Get()) (controller->*handler)();
        };
    };
    if (Toggle* toggle = fullscreenToggle.Get()) toggle->onValueChanged.AddListener(call(&SettingsController::FullscreenToggle));
    if (Dropdown* drop = resolutionDrop.Get()) drop->onValueChanged.AddListener(call(&SettingsController::ResolutionChange));
    if (Dropdown* drop = textQualityDrop.Get()) drop->onValueChanged.AddListener(call(&SettingsController::TextQChange));
    if (Dropdown* drop = antialiasingDrop.Get())
        drop->onValueChanged.AddListener(call(&SettingsController::AntialiasingChange));
    if (Dropdown* drop = vSyncDrop.Get()) drop->onValueChanged.AddListener(call(&SettingsController::VsyncChange));
    if (Slider* slider = volume.Get()) slider->onValueChanged.AddListener(call(&SettingsController::VolumeChange));
    if (Button* save = saveButton.Get()) save->onClick.AddListener(call(&SettingsController::saveSettings));

    // ResolutionChange uses the dropdown's index directly in `resolutions`, so the labels must
    // keep the order of this list, with no other entry ahead of them.
    resolutions = Display::Of(GetEngine()).Modes();
    if (Dropdown* drop = resolutionDrop.Get()) {
        std::vector<std::string> labels;
        for (const DisplayMode& mode : resolutions) labels.push_back(mode.Text());
        drop->AddOptions(labels);
    }
}

void SettingsController::ShowNotice(bool shown) {
    if (Text* notice = saveNotice.Get()) notice->GetObject().SetActive(shown);
}

// --- the handlers: apply, then record -------------------------------------------------------

void SettingsController::FullscreenToggle() {
    Toggle* toggle = fullscreenToggle.Get();
    if (!toggle) return;
    Display::Of(GetEngine()).SetFullscreen(toggle->IsOn());
    gameSettings.fullscreen = toggle->IsOn();
}

void SettingsController::ResolutionChange() {
    Dropdown* drop = resolutionDrop.Get();
    if (!drop) return;
    const int index = drop->Value();
    // With no modes at all, index 0 already fails this test, since 0 >= 0. The record then keeps
    // its earlier index.
    if (index < 0 || index >= static_cast<int>(resolutions.size())) {
        GetLog().Info("Options: no resolution " + std::to_string(index) + " among " +
                      std::to_string(resolutions.size()) + "; the screen keeps its own");
        return;
    }
    const DisplayMode& mode = resolutions[static_cast<std::size_t>(index)];
    Display& display = Display::Of(GetEngine());
    // The display's current full-screen state is passed back in, so a new size does not switch
    // between window and full screen.
    display.SetResolution(mode.width, mode.height, display.Fullscreen(), mode.refreshRate);
    gameSettings.resolutionIndex = index;
}

void SettingsController::TextQChange() {
    Dropdown* drop = textQualityDrop.Get();
    if (!drop) return;
    // The index serves directly as the limit: 0 keeps full size, and 2 means two halvings, a
    // quarter of the width and height.
    Display::Of(GetEngine()).SetTextureLimit(drop->Value());
    gameSettings.textureQuality = drop->Value();
}

void SettingsController::AntialiasingChange() {
    Dropdown* drop = antialiasingDrop.Get();
    if (!drop) return;
    // The count is worked out once, so the display and the record get the same number: entry 2
    // gives 4 for both.
    const int samples = Samples(drop->Value());
    Display::Of(GetEngine()).SetAntiAliasing(samples);
    gameSettings.antialiasing = samples;
}

void SettingsController::VsyncChange() {
    Dropdown* drop = vSyncDrop.Get();
    if (!drop) return;
    Display::Of(GetEngine()).SetVSyncCount(drop->Value());
    gameSettings.vSync = drop->Value();
}

void SettingsController::VolumeChange() {
    Slider* slider = volume.Get();
    if (!slider) return;
    Display::Of(GetEngine()).SetMasterVolume(slider->Value());
    gameSettings.volume = slider->Value();
}

// --- the file -------------------------------------------------------------------------------

void SettingsController::saveSettings() {
    // The record is written as it stands, without reading the controls again; the handlers have
    // kept it up to date.
    FileResult written = WriteRecordFile(Files::Of(GetEngine()), Settings::FileName, gameSettings);
    if (!written) {
        // Closing would tell the player the settings were kept.
        GetLog().Error(std::string("Settings file ") + Settings::FileName + " not written: " + written.error);
        ShowNotice(true);
        return;
    }
    ShowNotice(false);
    // Outside the main menu Instance gives null: the settings are saved and nothing is closed from
    // here.
    if (MenuController* menu = MenuController::Instance(GetEngine())) menu->closeOptions();
}

void SettingsController::loadSettings() {
    Files& files = Files::Of(GetEngine());
    // With no file, the record keeps what OnEnable read from the controls.
    if (!files.Exists(Settings::FileName)) return;
    std::string error;
    // The file is read into a separate value, so a failed read leaves `gameSettings` untouched.
    std::optional<Settings> read = ReadRecordFile<Settings>(files, Settings::FileName, &error);
    if (!read) {
        GetLog().Info(std::string("Settings file ") + Settings::FileName + " could not be read (" + error +
                      "); the options keep their values");
        return;
    }
    gameSettings = *read;
    // A value no control can show is recorded as the one it shows.
    if (Dropdown* drop = resolutionDrop.Get())
        gameSettings.resolutionIndex = std::clamp(gameSettings.resolutionIndex, 0, LastIndex(*drop));
    // With three entries, a saved 5 becomes 2 and a saved -1 becomes 0.
    if (Dropdown* drop = textQualityDrop.Get())
        gameSettings.textureQuality = std::clamp(gameSettings.textureQuality, 0, LastIndex(*drop));
    if (Dropdown* drop = vSyncDrop.Get()) gameSettings.vSync = std::clamp(gameSettings.vSync, 0, LastIndex(*drop));
    // The limits are the slider's own, so the recorded volume is one that it can show.
    if (Slider* slider = volume.Get())
        gameSettings.volume = std::clamp(gameSettings.volume, slider->MinValue, slider->MaxValue);

    // Each control that changes runs its handler, which applies the value; the full-screen
    // flag comes before the resolution, which keeps it.
    if (Toggle* toggle = fullscreenToggle.Get()) toggle->SetIsOn(gameSettings.fullscreen);
    if (Dropdown* drop = resolutionDrop.Get()) drop->SetValue(gameSettings.resolutionIndex);
    if (Dropdown* drop = antialiasingDrop.Get()) drop->SetValue(0);
    if (Dropdown* drop = vSyncDrop.Get()) drop->SetValue(1);
    if (Dropdown* drop = textQualityDrop.Get()) drop->SetValue(gameSettings.textureQuality);
    if (Slider* slider = volume.Get()) slider->SetValue(gameSettings.volume);
    if (Dropdown* drop = resolutionDrop.Get()) drop->RefreshShownValue();
}

}  // namespace game
