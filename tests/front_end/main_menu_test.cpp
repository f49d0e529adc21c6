// The main menu scene driven by keys through the menu's own input maps: the run reset, the
// menu bar, the save-slot list and its files, and the fade into the chosen world.
#include <gtest/gtest.h>

#include "front_end/menu_controller.h"
#include "front_end/slot_menu.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/picker_level_save.h"
#include "game/run/picker_save.h"
#include "platform/input/input_manager.h"
#include "platform/services/files.h"
#include "platform/ui/scene_fade.h"
#include "player/joystick_manager.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Returns the text of a save file. The world counts from 1 and the level index from 0, so
// SaveAt(3, 0) is listed as Zone 3-1.
std::string SaveAt(int world, int levelIndex) {
    PickerSave save;
    save.SavedWorldIndex = world;
    save.SavedLevelIndex = levelIndex;
    save.SavedHealth = save.SavedMaxHealth = 5;
    save.SavedMaxGems = 599;
    return save.Write();
}

// Holds one engine per test and short ways to reach the menu's parts. The run's state is in static
// variables that outlive the engine, so SetUp resets them before each test. EndStory is registered
// as an empty scene because a finished save fades to it.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        engine = MakeEngine();
        engine->RegisterScene("EndStory", [](Engine&) {});
    }
    void Open() {
        engine->LoadScene("MainMenu");
        Step(*engine, 2);
    }
    // Needs the menu scene to be loaded, since the instance is dereferenced unchecked; call it
    // after Open.
    MenuController& Menu() { return *MenuController::Instance(*engine); }
    SlotMenu& Slots() { return *Menu().slotMenu; }
    InputManager& Input() { return engine->Service<InputManager>(); }
    Files& files() { return Files::Of(*engine); }
    // A key tapped for one frame, then a frame without it.
    void Tap(const char* key) {
        Input().SimulateKey(key, true);
        Step(*engine);
        // The released frame matters: without it, two taps of the same key in a row would look
        // like one long press.
        Input().SimulateKey(key, false);
        Step(*engine);
    }
    // Scripted input from the next frame on, one "offset player action value" per line.
    void Script(std::initializer_list<std::pair<int, std::string>> lines) {
        std::string text;
        const std::uint64_t now = engine->GetTime().FrameCount();
        // Turns offsets into absolute frame numbers. At frame 2, the offset 3 with "0 Nav X 1"
        // becomes "5 0 Nav X 1".
        for (auto& [offset, line] : lines) text += std::to_string(now + static_cast<std::uint64_t>(offset)) + " " + line + "\n";
        ASSERT_TRUE(Input().LoadReplay(text));
    }
    void Write(int slot, const std::string& text) { ASSERT_TRUE(files().WriteAllText(PickerSave::FileName(slot), text)); }
    std::string FadingTo() {
        auto* fade = engine->FindObjectOfType<SceneFade>();
        // An empty string means that no fade exists.
        return fade ? fade->Scene() : "";
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(MainMenuTest, StartResetsTheRunCutsTheBarAndGivesTheMenuItsInput) {
    // Each variable gets a value unlike the one expected after opening, so a reset that leaves one
    // out shows up. The last four set here belong to the part that must survive the menu's start.
    GlobalVariables::LoadSaved = true;
    GlobalVariables::LevelIndex = 4;
    GlobalVariables::ForceLevelNumber = 1002;
    GlobalVariables::SavedLevelIndex = 3;
    GlobalVariables::SavedWorldIndex = 2;
    GlobalVariables::SaveSlot = 2;
    GlobalVariables::StartHealth = 2;
    GlobalVariables::StartEnergy = 300;
    GlobalVariables::WorldIndex = 7;
    GlobalVariables::IsBonus = true;
    GlobalVariables::direction = DirectionEnum::Backwards;
    GlobalVariables::CanMelee = true;
    GlobalVariables::MaxWeapon = 2;
    GlobalVariables::MaxHealth = 9;
    GlobalVariables::MaxGems = 899;
    GlobalVariables::TwoPlayer = true;
    GlobalVariables::PlayerTwoHealth = 1;
    GlobalVariables::TotalGameTime = 500;
    GlobalVariables::SavedSpecialGems = 40;
    GlobalVariables::LastLevelNumber = 12;
    GlobalVariables::CanShoot = false;
    GlobalVariables::CanDoubleJump = false;
    GlobalVariables::Leaderboard = "Rogue - Best Time";
    Open();

    EXPECT_FALSE(GlobalVariables::LoadSaved);
    EXPECT_EQ(GlobalVariables::LevelIndex, -1);
    EXPECT_EQ(GlobalVariables::ForceLevelNumber, -1);
    EXPECT_EQ(GlobalVariables::SavedLevelIndex, -1);
    EXPECT_EQ(GlobalVariables::SavedWorldIndex, -1);
    EXPECT_EQ(GlobalVariables::SaveSlot, -1);
    EXPECT_EQ(GlobalVariables::StartHealth, 5);
    EXPECT_EQ(GlobalVariables::StartEnergy, 0);
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_FALSE(GlobalVariables::IsBonus);
    EXPECT_EQ(GlobalVariables::direction, DirectionEnum::Forwards);
    EXPECT_FALSE(GlobalVariables::CanMelee);
    EXPECT_EQ(GlobalVariables::MaxWeapon, 0);
    EXPECT_EQ(GlobalVariables::MaxHealth, 5);
    EXPECT_EQ(GlobalVariables::MaxGems, 599);
    EXPECT_FALSE(GlobalVariables::TwoPlayer);
    EXPECT_EQ(GlobalVariables::PlayerTwoHealth, 5);
    EXPECT_EQ(GlobalVariables::TotalGameTime, 0);
    EXPECT_EQ(GlobalVariables::SavedSpecialGems, 0);
    // Kept as they were.
    EXPECT_EQ(GlobalVariables::LastLevelNumber, 12);
    EXPECT_FALSE(GlobalVariables::CanShoot);
    EXPECT_FALSE(GlobalVariables::CanDoubleJump);
    EXPECT_EQ(GlobalVariables::Leaderboard, "Rogue - Best Time");

    EXPECT_EQ(Menu().options, (std::vector<std::string>{"NEW GAME", "CONTINUE"}));
    EXPECT_EQ(Menu().Events.size(), 2u);
    EXPECT_EQ(Menu().menuText->GetText(), "NEW GAME");
    InputPlayer* one = JoystickManager::Instance(*engine).playerOne;
    ASSERT_NE(one, nullptr);
    // The menu answers keys through its own map category, which has to be active for player one
    // before a tap can work.
    EXPECT_EQ(one->MapCategory(ControllerKind::Keyboard), static_cast<int>(JoystickManager::JoystickMode::MainMenu));
    EXPECT_TRUE(engine->GetLog().Contains("Aspect ratio is 1.77"));
}

TEST_F(MainMenuTest, FewerEntriesThanTheBarKeepsAreCopiedAsFarAsTheyGo) {
    // The bar keeps two entries. With one label and no events, copying a fixed two would read past
    // the end of both lists.
    engine->RegisterScene("ShortMenu", [](Engine& e) {
        auto& menu = e.CreateObject("Menu").AddComponent<MenuController>();
        menu.options = {"ONLY"};
    });
    engine->LoadScene("ShortMenu");
    Step(*engine, 2);
    EXPECT_EQ(Menu().options, std::vector<std::string>{"ONLY"});
    EXPECT_TRUE(Menu().Events.empty());
    EXPECT_TRUE(engine->GetLog().Contains("Menu bar: the scene gives 1 labels and 0 events for 2 entries"));
    Menu().moveRight();
    Menu().pressEnter();  // no event to run: nothing happens
    EXPECT_EQ(Menu().option, 0);
}

TEST_F(MainMenuTest, TheStickMovesTheBarOncePerLeanAndStopsSilentlyAtTheEnds) {
    Open();
    AudioSource& audio = *Menu().Audio;
    // The bar moves when the lean passes 0.25 and is ready again once it falls back inside. Offset
    // 1 is too weak and offset 3 moves. The 0.3 at offset 20 still counts as the same lean; the
    // 0.1 at offset 22 ends it. Offset 24 is a new lean, but the bar is already at its last entry.
    Script({{1, "0 Nav X 0.2"}, {3, "0 Nav X 1"}, {20, "0 Nav X 0.3"}, {22, "0 Nav X 0.1"}, {24, "0 Nav X 1"}, {27, "0 Nav X 0"}});
    Step(*engine, 2);
    EXPECT_EQ(Menu().option, 0) << "a lean under 0.25 does not move";
    Step(*engine, 2);
    EXPECT_EQ(Menu().option, 1);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_EQ(Menu().menuText->GetText(), "CONTINUE");
    EXPECT_FALSE(Menu().ArrowR->Enabled());
    EXPECT_TRUE(Menu().ArrowL->Enabled());
    Step(*engine, 18);  // held at 0.3 and beyond: still the one move; the sound ends
    EXPECT_EQ(Menu().option, 1);
    EXPECT_FALSE(audio.IsPlaying());
    Step(*engine, 4);  // back inside 0.25, then a new lean right at the last entry
    EXPECT_EQ(Menu().option, 1);
    EXPECT_FALSE(audio.IsPlaying()) << "no sound at the end";
    Step(*engine, 2);
    Tap("Left");
    EXPECT_EQ(Menu().option, 0);
    // Lets the sound of the last move run out; otherwise the silence check after the next tap
    // would hear that one.
    Step(*engine, 20);
    Tap("Left");
    EXPECT_EQ(Menu().option, 0);
    EXPECT_FALSE(audio.IsPlaying());
}

// Up from the first row leads to the last, index 2, and Down from there back to 0. Unlike the menu
// bar, which stops at its ends, the list wraps. The highlighted row has full alpha and the first
// row is dimmed once it is left.
TEST_F(MainMenuTest, TheSlotListWrapsAndLeavesByBack) {
    Open();
    Tap("Return");
    ASSERT_EQ(Menu().menu, MenuController::Menu::Slot);
    EXPECT_EQ(Slots().HighlightedSlot, 0);
    Tap("Up");
    EXPECT_EQ(Slots().HighlightedSlot, 2);
    EXPECT_FLOAT_EQ(Slots().Button[2]->color.a, 1);
    EXPECT_FLOAT_EQ(Slots().Button[0]->color.a, ModeMenu::DimmedAlpha);
    Tap("Down");
    EXPECT_EQ(Slots().HighlightedSlot, 0);
    Tap("Up");
    Tap("Down");
    Tap("Down");
    EXPECT_EQ(Slots().HighlightedSlot, 1);
    Tap("Escape");
    EXPECT_EQ(Menu().menu, MenuController::Menu::Main);
}

TEST_F(MainMenuTest, TheOverlayFadesInToAboutThreeQuartersAndOutUntilItIsOff) {
    Open();
    Image& overlay = *Menu().Fade;
    EXPECT_FALSE(overlay.Enabled());
    Menu().openSlots();
    EXPECT_TRUE(overlay.Enabled());
    // By now the fade-in has settled, so the alpha is checked against a narrow band and not an
    // exact value.
    Step(*engine, 40);
    EXPECT_GT(overlay.color.a, 0.75f);
    EXPECT_LT(overlay.color.a, 0.78f);
    Menu().slotMenuClose();
    Step(*engine, 40);
    EXPECT_FALSE(overlay.Enabled());
    EXPECT_LE(overlay.color.a, 0.001f);
    EXPECT_FALSE(Slots().GetObject().ActiveSelf()) << "the panel switches itself off after fading out";
}

TEST_F(MainMenuTest, SlotRowsDescribeTheirFiles) {
    struct Case {
        const char* text;  // nullptr: no file
        const char* description;
    };
    // The level is shown one higher than its index, so world 10 with index 6 reads Zone 10-7.
    // Worlds 1 to 10 are zones, 11 and -1 mean complete, and 0, 12 and -2 fall outside and read as
    // empty. A negative level index counts as the first level. Text that does not parse, or a
    // value of the wrong type, reads as empty too.
    const Case cases[] = {
        {nullptr, "empty"},
        {"not a save", "empty"},
        {"{\"SavedWorldIndex\": \"three\"}", "empty"},
        {"{\"SavedWorldIndex\": 3, \"SavedLevelIndex\": 0}", "Zone 3-1"},
        {"{\"SavedWorldIndex\": 10, \"SavedLevelIndex\": 6}", "Zone 10-7"},
        {"{\"SavedWorldIndex\": 11, \"SavedLevelIndex\": 0}", "Complete"},
        {"{\"SavedWorldIndex\": -1, \"SavedLevelIndex\": 0}", "Complete"},
        {"{\"SavedWorldIndex\": 0, \"SavedLevelIndex\": 0}", "empty"},
        {"{\"SavedWorldIndex\": 12, \"SavedLevelIndex\": 0}", "empty"},
        {"{\"SavedWorldIndex\": -2, \"SavedLevelIndex\": 0}", "empty"},
        {"{\"SavedWorldIndex\": 2, \"SavedLevelIndex\": -1}", "Zone 2-1"},
        {"{\"SavedWorldIndex\": 2, \"SavedLevelIndex\": -7}", "Zone 2-1"},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so nothing of the case before it can be read.
        files().Delete(PickerSave::FileName(1));
        if (c.text) Write(1, c.text);
        EXPECT_EQ(SlotMenu::Describe(SlotMenu::ReadSlot(files(), 1)), c.description) << (c.text ? c.text : "no file");
    }

    files().Delete(PickerSave::FileName(1));
    Write(0, SaveAt(3, 0));
    Open();
    // The warning is put up by hand to show that Refresh takes it down.
    Slots().ShowWarning();
    Slots().Refresh();
    EXPECT_FALSE(Slots().WarningShown());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slots().Name[i]->GetText(), "Slot " + std::to_string(i + 1));
    EXPECT_EQ(Slots().Description[0]->GetText(), "Zone 3-1");
    EXPECT_EQ(Slots().Description[1]->GetText(), "empty");
}

TEST_F(MainMenuTest, ANewGameOnAFilledSlotWarnsAndOnlyItsConfirmationDeletesTheSlotsFiles) {
    Write(0, SaveAt(2, 3));
    Write(1, SaveAt(4, 1));
    // Two level files of slot 0, far apart in world and level, show that the deletion covers more
    // than the first world. The third belongs to slot 1 and must stay.
    const std::string level = PickerLevelSave::FileName(0, 1, 0), last = PickerLevelSave::FileName(0, 10, 7),
                      other = PickerLevelSave::FileName(1, 1, 0);
    for (const std::string& name : {level, last, other}) ASSERT_TRUE(files().WriteAllText(name, "{}"));
    Open();
    Tap("Return");  // NEW GAME
    Tap("Return");  // slot 1
    EXPECT_TRUE(Slots().WarningShown());
    EXPECT_TRUE(files().Exists(PickerSave::FileName(0)));
    // Escape closes the warning and leaves the list open, so the next Return picks the same slot
    // again.
    Tap("Escape");  // keep it
    EXPECT_FALSE(Slots().WarningShown());
    EXPECT_EQ(Menu().menu, MenuController::Menu::Slot);
    EXPECT_TRUE(files().Exists(level));

    Tap("Return");
    ASSERT_TRUE(Slots().WarningShown());
    Tap("Return");  // erase
    EXPECT_FALSE(files().Exists(PickerSave::FileName(0)));
    EXPECT_FALSE(files().Exists(level));
    EXPECT_FALSE(files().Exists(last));
    EXPECT_TRUE(files().Exists(PickerSave::FileName(1))) << "other slots keep their files";
    EXPECT_TRUE(files().Exists(other));
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0);
    EXPECT_EQ(GlobalVariables::SaveSlot, 0);
    EXPECT_FALSE(GlobalVariables::LoadSaved);
    EXPECT_TRUE(engine->GetLog().Contains("Opening World 1 From 0"));
    EXPECT_EQ(FadingTo(), "World1");

    // A second pick while the fade runs changes nothing.
    Menu().selectSlotC();
    // A pick that got through would have set the slot to 2.
    EXPECT_EQ(GlobalVariables::SaveSlot, 0);
    Step(*engine, 90);
    EXPECT_EQ(engine->SceneName(), "World1");
}

TEST_F(MainMenuTest, ContinueOnAnEmptySlotIsANewGame) {
    Open();
    Tap("Right");
    Tap("Return");  // CONTINUE
    // CONTINUE sets the flag before a slot is chosen. Picking an empty slot has to clear it again,
    // or the new game would try to load a save that does not exist.
    EXPECT_TRUE(GlobalVariables::LoadSaved);
    Tap("Return");
    EXPECT_FALSE(Slots().WarningShown());
    EXPECT_FALSE(GlobalVariables::LoadSaved);
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0);
    EXPECT_EQ(FadingTo(), "World1");
}

TEST_F(MainMenuTest, ContinueTakesWorldAndLevelFromTheSlot) {
    struct Case {
        std::string file;
        int world, levelIndex;
        bool loadSaved;
        const char* scene;
    };
    // World 11 has no scene of its own here and leads to EndStory. The last file holds a level
    // index of -1, which is raised to 0, the first level.
    const Case cases[] = {
        {SaveAt(3, 2), 3, 2, true, "World3"},
        {SaveAt(11, 0), 11, 0, true, "EndStory"},
        {"{\"SavedWorldIndex\": 1, \"SavedLevelIndex\": -1}", 1, 0, true, "World1"},
    };
    for (const Case& c : cases) {
        // Called again by hand, so each case gets reset variables and a new engine in place of the
        // one that is already fading out.
        SetUp();
        Write(1, c.file);
        Open();
        Menu().selectScene();
        Tap("Down");
        Tap("Return");
        EXPECT_EQ(GlobalVariables::SaveSlot, 1);
        EXPECT_EQ(GlobalVariables::WorldIndex, c.world);
        EXPECT_EQ(GlobalVariables::LevelIndex, c.levelIndex);
        EXPECT_EQ(GlobalVariables::LoadSaved, c.loadSaved);
        EXPECT_EQ(FadingTo(), c.scene);
    }
}

// A file the slot list calls empty cannot be continued; the player is asked before a new
// game deletes it.
TEST_F(MainMenuTest, ContinueOnAnUnreadableSlotAsksBeforeStartingOver) {
    // World 40 is out of range, so the row reads empty although a file exists. That is the
    // difference from a slot without a file, which starts a new game without asking.
    Write(2, "{\"SavedWorldIndex\": 40}");
    Open();
    Menu().selectScene();
    Menu().selectSlotC();
    EXPECT_TRUE(Slots().WarningShown());
    EXPECT_FALSE(GlobalVariables::LoadSaved);
    EXPECT_TRUE(files().Exists(PickerSave::FileName(2)));
    // Confirms the warning; the file is deleted at this point and not when the slot is picked.
    Menu().startGame();
    EXPECT_FALSE(files().Exists(PickerSave::FileName(2)));
    EXPECT_EQ(FadingTo(), "World1");
}

// The leaderboard name is set even though no scene opens. The menu must not count itself as
// leaving, because that state makes it ignore later picks, and the player would be stuck.
TEST_F(MainMenuTest, AnUnknownSceneLeavesTheMenuStanding) {
    Open();
    Menu().selectRogueLeaders();
    EXPECT_EQ(GlobalVariables::Leaderboard, "Rogue - Best Time");
    EXPECT_FALSE(Menu().Leaving());
    Step(*engine, 90);
    EXPECT_EQ(engine->SceneName(), "MainMenu");
}

// Closing a panel leads back to where it was opened from: Slot returns to Mode, and Mode returns
// to Mission through the remembered previous state. Leaders is the exception here, opened from
// Mission and closed to Main. In the exit panel Escape goes back and Return asks the engine to
// quit.
TEST_F(MainMenuTest, TheSubMenusMoveTheStateAsTheMenuDescribes) {
    Open();
    Menu().openMissions();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Mission);
    Menu().selectClassicMissions();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Mode);
    EXPECT_EQ(Menu().previous, MenuController::Menu::Mission);
    Menu().selectRogueMode();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Slot);
    EXPECT_EQ(GlobalVariables::SavedLevelIndex, 0);
    Menu().slotMenuClose();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Mode);
    Menu().modeMenuClose();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Mission);
    Menu().openLeaderboardMenu();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Leaders);
    Menu().leaderMenuClose();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Main);

    Menu().exitMenuOpen();
    EXPECT_EQ(Menu().menu, MenuController::Menu::Exit);
    Tap("Escape");
    EXPECT_EQ(Menu().menu, MenuController::Menu::Main);
    Menu().exitMenuOpen();
    Tap("Return");
    EXPECT_TRUE(engine->QuitRequested());
}

// The pause menu's third entry leads here, and the menu's maps replace the play maps.
TEST_F(MainMenuTest, ThePauseMenuReachesTheMainMenuWithTheMenuInput) {
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 0;
    engine->LoadScene("World1");
    Step(*engine, 30);
    // The same player object is read again after the scene change, so it has to outlive World1.
    // Category 0 is the one active during play.
    InputPlayer* one = JoystickManager::Instance(*engine).playerOne;
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->MapCategory(ControllerKind::Keyboard), 0);
    Tap("Escape");  // pause
    ASSERT_TRUE(GameManager::Instance(*engine).Paused());
    Tap("Down");
    Tap("Down");
    Tap("Return");
    // Waits for the fade with a bound of 120 frames, so a menu that is never reached fails the
    // next check and does not hang the test.
    for (int i = 0; i < 120 && engine->SceneName() != "MainMenu"; ++i) Step(*engine);
    ASSERT_EQ(engine->SceneName(), "MainMenu");
    Step(*engine, 2);
    EXPECT_EQ(one->MapCategory(ControllerKind::Keyboard), static_cast<int>(JoystickManager::JoystickMode::MainMenu));
    Tap("Return");
    EXPECT_EQ(Menu().menu, MenuController::Menu::Slot) << "the menu answers the keys";
}

}  // namespace
