// The options screen of the real main menu and the settings file: what a load applies and
// in which order, what a save writes, and what a failed read or write leaves behind.
#include <gtest/gtest.h>

#include "front_end/menu_controller.h"
#include "front_end/settings_controller.h"
#include "platform/input/input_manager.h"
#include "platform/services/display.h"
#include "platform/services/files.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The scene is loaded before the test body runs, and tests write their settings file after that.
// The values they expect afterwards must therefore be read when the options open, not when the
// scene loads.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = MakeEngine();
        engine->LoadScene("MainMenu");
        Step(*engine, 2);
    }
    MenuController& Menu() { return *MenuController::Instance(*engine); }
    // Goes through the live menu on every call and dereferences without a check, so it needs the
    // main menu scene to be loaded.
    SettingsController& Options() { return *Menu().optionsMenu->GetComponent<SettingsController>(); }
    Display& display() { return Display::Of(*engine); }
    Files& files() { return Files::Of(*engine); }
    // Call this after writing the file and after preparing the display, since opening is what
    // applies the settings. The twenty frames give the opening time to finish.
    void Open() {
        Menu().openOptions();
        Step(*engine, 20);
    }
    // A missing file and an empty one both read as "", so a test that must tell them apart asks
    // Exists instead.
    std::string File() { return files().ReadAllText(Settings::FileName).value_or(""); }
    // A failed ASSERT returns from this helper only. The test is marked as failed, but its body
    // goes on.
    void WriteFile(const std::string& text) { ASSERT_TRUE(files().WriteAllText(Settings::FileName, text)); }
    std::unique_ptr<Engine> engine;
};

TEST_F(SettingsTest, SavingUntouchedControlsWritesWhatTheyShowInTheFileOrderAndCloses) {
    Open();
    ASSERT_EQ(Menu().menu, MenuController::Menu::Options);
    EXPECT_EQ(Options().resolutionDrop->Options().size(), display().Modes().size());
    Options().saveButton->Press();
    // The whole text is compared, so key order, indentation, the "1.0" form of the volume and the
    // absence of a final line break all count. Antialiasing is stored as a value, not as the
    // dropdown's index: index 0 gives 1 here, and index 2 gives 4 in the next test.
    EXPECT_EQ(File(),
              "{\n"
              "    \"fullscreen\": false,\n"
              "    \"textureQuality\": 0,\n"
              "    \"antialiasing\": 1,\n"
              "    \"vSync\": 1,\n"
              "    \"resolutionIndex\": 0,\n"
              "    \"volume\": 1.0\n"
              "}");
    // The menu state must change within the press itself, as no frame has run yet. The options
    // object gets 30 frames to switch off.
    EXPECT_EQ(Menu().menu, MenuController::Menu::Main);
    Step(*engine, 30);
    EXPECT_FALSE(Menu().optionsMenu->ActiveSelf());

    // Opened again: each resolution listed once, each handler attached once.
    Open();
    EXPECT_EQ(Options().resolutionDrop->Options().size(), display().Modes().size());
    EXPECT_EQ(Options().volume->onValueChanged.ListenerCount(), 1);
}

TEST_F(SettingsTest, EachControlAppliesItsSettingAndRecordsIt) {
    Open();
    SettingsController& s = Options();
    s.antialiasingDrop->SetValue(2);
    EXPECT_EQ(display().AntiAliasing(), 4);
    EXPECT_EQ(s.gameSettings.antialiasing, 4);
    // Full screen goes on before the resolution changes, so the check below can tell a mode change
    // that keeps the flag from one that resets it.
    s.fullscreenToggle->SetIsOn(true);
    s.resolutionDrop->SetValue(1);
    EXPECT_EQ(display().Resolution(), display().Modes()[1]);
    EXPECT_TRUE(display().Fullscreen()) << "a new resolution keeps the full-screen flag";
    s.textQualityDrop->SetValue(2);
    EXPECT_EQ(display().TextureLimit(), 2);
    s.vSyncDrop->SetValue(0);
    EXPECT_EQ(display().VSyncCount(), 0);
    s.volume->SetValue(0.25f);
    EXPECT_FLOAT_EQ(display().MasterVolume(), 0.25f);
    s.saveSettings();
    // All six values differ from those an untouched screen saves, so a control that failed to
    // record its change would show up here.
    auto saved = ReadJsonRecord<Settings>(File());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->fullscreen);
    EXPECT_EQ(saved->antialiasing, 4);
    EXPECT_EQ(saved->resolutionIndex, 1);
    EXPECT_EQ(saved->textureQuality, 2);
    EXPECT_EQ(saved->vSync, 0);
    EXPECT_FLOAT_EQ(saved->volume, 0.25f);
}

TEST_F(SettingsTest, LoadingAppliesOnlyTheControlsThatChangeInItsOrder) {
    WriteFile(R"({"fullscreen": true, "textureQuality": 0, "antialiasing": 8, "vSync": 0,
                  "resolutionIndex": 2, "volume": 0.5})");
    // The 3 differs from the file's 0, so applying the texture value would overwrite it and fail
    // the check below.
    display().SetTextureLimit(3);  // the texture dropdown already shows 0: not applied
    // Starts from false so that a true after opening can only come from the file.
    display().SetFullscreen(false);
    Open();
    SettingsController& s = Options();
    EXPECT_TRUE(display().Fullscreen());
    EXPECT_EQ(display().Resolution(), display().Modes()[2]);
    EXPECT_EQ(display().TextureLimit(), 3);
    EXPECT_FLOAT_EQ(display().MasterVolume(), 0.5f);
    EXPECT_EQ(s.vSyncDrop->Value(), 1) << "v-sync shows 1 whatever the file holds";
    // The file's 8 is not carried over to the dropdown, which stays at index 0, while the record
    // still holds 8.
    EXPECT_EQ(s.antialiasingDrop->Value(), 0);
    // Unchanged controls keep the file's values in the record.
    EXPECT_EQ(s.gameSettings.antialiasing, 8);
    EXPECT_EQ(s.gameSettings.vSync, 0);
    EXPECT_EQ(s.resolutionDrop->CaptionText->GetText(), display().Modes()[2].Text());
}

TEST_F(SettingsTest, ValuesNoControlCanShowAreHeldInsideThem) {
    // Fullscreen and antialiasing are left out, so a partial file must load too. The limits show
    // in the results: 99 becomes the last mode, -4 becomes 0, 7 becomes 2 and 5 becomes 1.
    WriteFile(R"({"resolutionIndex": 99, "textureQuality": -4, "vSync": 7, "volume": 5})");
    Open();
    SettingsController& s = Options();
    const int last = static_cast<int>(display().Modes().size()) - 1;
    EXPECT_EQ(s.resolutionDrop->Value(), last);
    EXPECT_EQ(display().Resolution(), display().Modes().back());
    // The record must be limited along with the control, because a save writes the record and
    // would otherwise put 99 back into the file.
    EXPECT_EQ(s.gameSettings.resolutionIndex, last);
    EXPECT_EQ(s.gameSettings.textureQuality, 0);
    EXPECT_EQ(s.gameSettings.vSync, 2);
    EXPECT_FLOAT_EQ(s.gameSettings.volume, 1);
    s.saveSettings();
    auto saved = ReadJsonRecord<Settings>(File());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->resolutionIndex, last);
}

TEST_F(SettingsTest, AFileThatDoesNotParseKeepsTheControls) {
    WriteFile("{\"fullscreen\": tru");
    // The slider shows 1, so a display volume still at 0.3 proves that nothing was applied after
    // the failed parse, not even the control's own value.
    display().SetMasterVolume(0.3f);
    Open();
    EXPECT_FALSE(Options().fullscreenToggle->IsOn());
    EXPECT_FLOAT_EQ(Options().volume->Value(), 1);
    EXPECT_FLOAT_EQ(display().MasterVolume(), 0.3f);
    EXPECT_TRUE(engine->GetLog().Contains("Settings file /gamesettings.json could not be read"));
}

TEST_F(SettingsTest, BackKeepsTheAppliedValuesAndLeavesTheFileAsItWas) {
    // The file holds a single key. A save would write all six, so comparing the text is enough to
    // detect one.
    WriteFile(R"({"volume": 0.8})");
    const std::string before = File();
    Open();
    Options().volume->SetValue(0.2f);
    auto& input = engine->Service<InputManager>();
    // The key is down for one frame and up for the next, which makes a single press.
    input.SimulateKey("Escape", true);
    Step(*engine);
    input.SimulateKey("Escape", false);
    Step(*engine);
    EXPECT_EQ(Menu().menu, MenuController::Menu::Main);
    EXPECT_FLOAT_EQ(display().MasterVolume(), 0.2f);
    EXPECT_EQ(File(), before);
}

TEST_F(SettingsTest, AFailedWriteIsAnErrorAndTheScreenStaysOpenWithANotice) {
    Open();
    // The fault stays set until it is cleared, so it must return to None before the second save
    // can succeed.
    files().SetFaultForTests(Files::Fault::BeforeRename);
    // Compared as a difference, since loading the scene may already have logged errors.
    const int errors = engine->GetLog().ErrorCount();
    Options().saveSettings();
    files().SetFaultForTests(Files::Fault::None);
    EXPECT_GT(engine->GetLog().ErrorCount(), errors);
    EXPECT_TRUE(engine->GetLog().Contains("Settings file /gamesettings.json not written"));
    EXPECT_EQ(Menu().menu, MenuController::Menu::Options);
    EXPECT_TRUE(Options().saveNotice->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(files().Exists(Settings::FileName));
    Options().saveSettings();  // it works the second time
    // Checks the notice's own flag. The save also closes the menu, so ActiveInHierarchy could be
    // false merely because a parent was switched off.
    EXPECT_FALSE(Options().saveNotice->GetObject().ActiveSelf());
    EXPECT_EQ(Menu().menu, MenuController::Menu::Main);
}

TEST_F(SettingsTest, WithoutResolutionsTheResolutionControlAppliesNothing) {
    Open();
    SettingsController& s = Options();
    const DisplayMode before = display().Resolution();
    // Only the controller's list is emptied. The dropdown keeps the options it got on opening, so
    // index 3 still reaches the handler, which then finds 0 entries and must leave the display
    // alone.
    s.resolutions.clear();
    s.resolutionDrop->SetValue(3);
    EXPECT_EQ(display().Resolution(), before);
    EXPECT_TRUE(engine->GetLog().Contains("Options: no resolution 3 among 0"));
}

}  // namespace
