/*
 * Runs the main menu as a state machine: `menu` names the open panel, Update passes player one's
 * input to the code for that panel, and the open and close methods play the panel's clip and then
 * move `menu` on. A slot pick runs through PickSlot, SelectSlot and startGame, pausing at a
 * warning when a slot file would be deleted. What the player chose is left in GlobalVariables, so
 * Start resets those before a pick can be made. Each scene change goes through FadeTo, whose
 * result sets `_leaving` and so shuts out further input.
 */
#include "front_end/menu_controller.h"

#include <cmath>

#include "front_end/slot_menu.h"
#include "game/level/world_levels.h"
#include "game/run/global_variables.h"
#include "game/run/picker_level_save.h"
#include "game/run/picker_save.h"
#include "platform/input/input_player.h"
#include "platform/render/camera.h"
#include "platform/services/app.h"
#include "platform/services/files.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_fade.h"
#include "platform/ui/ui_animation.h"
#include "player/joystick_manager.h"

namespace game {

using namespace platform;

namespace {
constexpr float OverlayDelay = 0.005f;
constexpr float OverlayStep = 0.025f;
constexpr float OverlayAlpha = 0.75f;
constexpr int LevelFilesPerWorld = 8;  // level indexes 0 to 7 may have a per-level file
}  // namespace

// `instance` is shared by the whole process, so the engine is compared too: a caller running in
// another engine gets null rather than a menu that is not its own.
MenuController* MenuController::Instance(Engine& engine) {
    MenuController* running = instance.Get();
    return running && &running->GetEngine() == &engine ? running : nullptr;
}

// The slot and the saved indexes start at -1, meaning nothing is picked yet. PickSlot must set
// SaveSlot before SelectSlot or startGame runs, since both build the file name from it. LevelIndex
// and WorldIndex are written again by startGame.
void MenuController::ResetRun() {
    GlobalVariables::LoadSaved = false;
    GlobalVariables::LevelIndex = -1;
    GlobalVariables::ForceLevelNumber = -1;
    GlobalVariables::SavedLevelIndex = -1;
    GlobalVariables::SavedWorldIndex = -1;
    GlobalVariables::SaveSlot = -1;
    GlobalVariables::StartHealth = 5;
    GlobalVariables::StartEnergy = 0;
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::IsBonus = false;
    GlobalVariables::direction = DirectionEnum::Forwards;
    GlobalVariables::CanMelee = false;
    GlobalVariables::MaxWeapon = 0;
    GlobalVariables::MaxHealth = 5;
    GlobalVariables::MaxGems = 599;
    GlobalVariables::TwoPlayer = false;
    GlobalVariables::PlayerTwoHealth = 5;
    GlobalVariables::TotalGameTime = 0;
    GlobalVariables::SavedSpecialGems = 0;
}

void MenuController::Start() {
    Engine& engine = GetEngine();
    Object* cameraObject = engine.FindWithTag("MainCamera");
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    // The 16:9 figure stands in when the scene has no tagged camera, and goes no further than this
    // log line.
    GetLog().Info("Aspect ratio is " + std::to_string(camera ? camera->Aspect() : 16.0f / 9.0f));

    if (Text* shown = version.Get()) shown->SetText(App::VersionText());
    App::Of(engine).SetCursorVisible(true);
    Audio = GetComponent<AudioSource>();
    instance = this;
    // The overlay stays disabled until OverlayIn enables it, and the last step of FadeOutImage
    // disables it again.
    if (Image* overlay = Fade.Get()) overlay->SetEnabled(false);

    ResetRun();
    SoundManager::ResetMusicPosition();

    // The bar keeps its first two entries whatever the scene lists.
    if (options.size() < MenuBarEntries || Events.size() < MenuBarEntries)
        GetLog().Info("Menu bar: the scene gives " + std::to_string(options.size()) + " labels and " +
                      std::to_string(Events.size()) + " events for " + std::to_string(MenuBarEntries) + " entries");
    // Longer lists are cut and shorter ones keep their length, because of the min. The two lists
    // can therefore differ in size, which is why pressEnter checks each of them separately.
    options.resize(std::min(options.size(), MenuBarEntries));
    Events.resize(std::min(Events.size(), MenuBarEntries));
    option = 0;
    ShowMenuLabel();

    JoystickManager& joysticks = JoystickManager::Instance(engine);
    joysticks.Reboot();
    joysticks.Mode = JoystickManager::JoystickMode::MainMenu;
    joysticks.Reset();
}

void MenuController::ShowMenuLabel() {
    // With an empty list the text keeps whatever the scene gave it.
    Text* label = menuText.Get();
    if (label && option >= 0 && option < static_cast<int>(options.size()))
        label->SetText(options[static_cast<std::size_t>(option)]);
}

// --- controller input ---------------------------------------------------------------------

bool MenuController::Pressed(InputPlayer& input, const char* action, bool& latch) {
    // The Select latch is shared by all the panels. The press that opens a panel has cleared it,
    // so the same press cannot also confirm something inside that panel on the next frame; a frame
    // without the press has to come first.
    if (!input.GetButtonDown(action)) {
        latch = true;
        return false;
    }
    if (!latch) return false;
    latch = false;
    return true;
}

// Both axes share `canMove`, so a stick still held from one panel does not move the highlight in
// the next. Readings of 0.3, 0.6, 0.1 and 0.3 give 1, 0, 0 and 1: the second is the same lean, and
// the third re-arms without moving. A jump from 0.3 straight to -0.3 gives 0, as the stick has not
// come back under the threshold.
int MenuController::Lean(float value) {
    if (!canMove) {
        if (std::fabs(value) < NavThreshold) canMove = true;
        return 0;
    }
    if (value >= NavThreshold) {
        canMove = false;
        return 1;
    }
    if (value <= -NavThreshold) {
        canMove = false;
        return -1;
    }
    return 0;
}

void MenuController::Update() {
    JoystickManager* joysticks = JoystickManager::Current(GetEngine());
    InputPlayer* input = joysticks ? joysticks->playerOne : nullptr;
    // This is logged on every frame for as long as player one is absent.
    if (!input) {
        GetLog().Info("Player one missing");
        return;
    }
    if (_leaving) return;  // the menu is fading out into the run
    // Missions, modes and leaderboards have no case here, so controller input does nothing while
    // one of them is open.
    switch (menu) {
        case Menu::Main:
            HandleMain(*input);
            break;
        case Menu::Exit:
            // Select is tested first and wins when both buttons go down in one frame; Back is then
            // not polled, and its latch stays as it was.
            if (Pressed(*input, "Select", canSelect)) exitGame();
            else if (Pressed(*input, "Back", canBack)) exitMenuClose();
            break;
        case Menu::Options:
            if (Pressed(*input, "Select", canSelect)) openOptions();
            else if (Pressed(*input, "Back", canBack)) closeOptions();
            break;
        case Menu::Slot:
            HandleSlot(*input);
            break;
        default:
            break;
    }
}

void MenuController::HandleMain(InputPlayer& input) {
    if (Image* left = ArrowL.Get()) left->SetEnabled(option > 0);
    // The cast to int matters for an empty list: the size less one is then -1 and the arrow is
    // off, where unsigned arithmetic would wrap to a huge number. moveRight relies on the same
    // cast.
    if (Image* right = ArrowR.Get()) right->SetEnabled(option < static_cast<int>(options.size()) - 1);
    const int lean = Lean(input.GetAxis("Nav X"));
    if (lean > 0) moveRight();
    else if (lean < 0) moveLeft();
    if (Pressed(input, "Select", canSelect)) pressEnter();
}

void MenuController::HandleSlot(InputPlayer& input) {
    SlotMenu* slots = slotMenu.Get();
    if (slots && slots->WarningShown()) {
        // Confirming calls startGame directly, because SelectSlot would find the file still there
        // and raise the warning again. SaveSlot already holds the slot from the pick that raised
        // it.
        if (Pressed(input, "Select", canSelect)) startGame();
        else if (Pressed(input, "Back", canBack)) hideWarning();
        return;
    }
    const int lean = Lean(input.GetAxis("Nav Y"));
    if (slots && lean != 0) {
        // The highlight wraps at both ends. From slot 0 a lean up gives -1, which becomes
        // SlotCount - 1; from that last slot a lean down gives SlotCount, which becomes 0.
        int slot = slots->HighlightedSlot - lean;  // up is a lower slot
        if (slot < 0) slot = SlotMenu::SlotCount - 1;
        if (slot >= SlotMenu::SlotCount) slot = 0;
        slots->HighlightedSlot = slot;
        slots->HighlightSlot();
    }
    if (Pressed(input, "Select", canSelect)) {
        // Without a slot menu there is no highlight to read, and Select picks the first slot.
        switch (slots ? slots->HighlightedSlot : 0) {
            case 1: selectSlotB(); break;
            case 2: selectSlotC(); break;
            default: selectSlotA(); break;
        }
    } else if (Pressed(input, "Back", canBack)) {
        slotMenuClose();
    }
}

// --- the menu bar -------------------------------------------------------------------------

void MenuController::moveRight() {
    // At the last entry the move is dropped without a sound; the bar does not wrap as the slot
    // list does.
    if (option >= static_cast<int>(options.size()) - 1) return;
    ++option;
    ShowMenuLabel();
    PlaySelect();
}

void MenuController::moveLeft() {
    if (option <= 0) return;
    --option;
    ShowMenuLabel();
    PlaySelect();
}

void MenuController::pressEnter() {
    if (option < 0 || option >= static_cast<int>(options.size())) return;
    GetLog().Info("Selected option is " + options[static_cast<std::size_t>(option)]);
    // An entry with no event, or with an empty one, is logged and does nothing else; calling an
    // empty std::function would throw.
    if (option < static_cast<int>(Events.size()))
        if (const auto& event = Events[static_cast<std::size_t>(option)]) event();
}

void MenuController::initiate() {
    menu = Menu::Main;
    if (Object* bar = menuBar.Get()) bar->SetActive(true);
}

// --- sub-menus ----------------------------------------------------------------------------

void MenuController::PlaySelect() {
    // The clip is set on the one shared source before each play, so a missing source or clip means
    // silence and the caller carries on.
    AudioSource* source = Audio.Get();
    if (!source || !Select) return;
    source->SetClip(Select);
    source->Play();
}

void MenuController::OverlayIn() {
    Image* overlay = Fade.Get();
    if (!overlay) return;
    // Alpha is cleared before the image is enabled; otherwise the overlay would show its old
    // darkness until the first step of the fade.
    overlay->color = {0, 0, 0, 0};
    overlay->SetEnabled(true);
    StartRoutine(FadeInImage(OverlayDelay, Fade, 0, OverlayAlpha));
}

void MenuController::OverlayOut() {
    Image* overlay = Fade.Get();
    if (!overlay) return;
    // The fade starts from the alpha now shown, so a panel closed while the overlay stands at 0.4
    // fades from 0.4 without a jump.
    StartRoutine(FadeOutImage(OverlayDelay, Fade, overlay->color.a));
}

// Each call does one step and starts the next as a new routine. From 0 to 0.75 by 0.025 that is
// about 31 steps, each after its own wait. The Ref is taken by value, so it lives in the
// coroutine, and it is resolved after the wait because the image may have gone meanwhile.
Routine MenuController::FadeInImage(float delay, Ref<Image> image, float alpha, float targetAlpha) {
    co_await Wait(delay);
    Image* shown = image.Get();
    if (!shown) co_return;
    shown->color.a = alpha;
    if (alpha < targetAlpha) StartRoutine(FadeInImage(delay, image, alpha + OverlayStep, targetAlpha));
}

Routine MenuController::FadeOutImage(float delay, Ref<Image> image, float alpha) {
    co_await Wait(delay);
    Image* shown = image.Get();
    if (!shown) co_return;
    // The last step may carry an alpha at or just under zero; it is written first, and then the
    // image is disabled.
    shown->color.a = alpha;
    if (alpha > 0) StartRoutine(FadeOutImage(delay, image, alpha - OverlayStep));
    else shown->SetEnabled(false);
}

// A panel is switched on to play its clip; the scene switches it off when "Fade out" ends.
void MenuController::PlayClip(Object* panel, const char* clip, Vec2 pivot, bool setPivot, bool front) {
    // A missing panel is skipped here, yet the callers still change `menu`, so the state moves on
    // even when there is nothing to show.
    if (!panel) return;
    if (front) panel->SetAsLastSibling();
    // Callers that pass false for `setPivot` give an empty pivot, which is ignored, and the panel
    // keeps the one it has.
    if (setPivot)
        if (RectTransform* rect = panel->GetComponent<RectTransform>()) rect->Pivot = pivot;
    panel->SetActive(true);
    if (UiAnimation* animation = panel->GetComponent<UiAnimation>()) animation->Play(clip);
}

namespace {
Object* PanelOf(const Ref<ModeMenu>& menu) { return menu ? &menu->GetObject() : nullptr; }
}  // namespace

void MenuController::openSlots() {
    SlotMenu* slots = slotMenu.Get();
    OverlayIn();
    PlayClip(slots ? &slots->GetObject() : nullptr, "Fade In", {0.5f, 0.675f}, true, true);
    // `previous` must be taken before `menu` changes, or slotMenuClose would set the state back to
    // Slot. The list can be opened from the bar or from the modes panel, and this is how closing
    // it finds the way back.
    previous = menu;
    menu = Menu::Slot;
    if (!slots) return;
    // Each opening starts on the first slot, and Refresh comes last, after the highlight is in
    // place.
    slots->HighlightedSlot = 0;
    slots->HighlightSlot();
    slots->Refresh();
}

void MenuController::slotMenuClose() {
    PlaySelect();
    OverlayOut();
    SlotMenu* slots = slotMenu.Get();
    PlayClip(slots ? &slots->GetObject() : nullptr, "Fade out", {0.5f, 0.25f}, true, false);
    menu = previous;
}

void MenuController::openOptions() {
    PlaySelect();
    OverlayIn();
    PlayClip(optionsMenu.Get(), "Fade In", {0.5f, 0.65f}, true, true);
    menu = Menu::Options;
}

// Also called by the options screen after a successful save. It goes to Main outright and does not
// use `previous`.
void MenuController::closeOptions() {
    PlaySelect();
    OverlayOut();
    PlayClip(optionsMenu.Get(), "Fade out", {}, false, false);
    menu = Menu::Main;
}

void MenuController::exitMenuOpen() {
    PlayClip(exitMenu.Get(), "Fade In", {}, false, true);
    menu = Menu::Exit;
}

void MenuController::exitMenuClose() {
    PlaySelect();
    PlayClip(exitMenu.Get(), "Fade out", {}, false, false);
    menu = Menu::Main;
}

void MenuController::exitGame() { App::Of(GetEngine()).Quit(); }

void MenuController::openMissions() {
    PlayClip(PanelOf(missionsMenu), "Fade In", {0.5f, 0.75f}, true, false);
    menu = Menu::Mission;
    previous = Menu::Mode;
}

void MenuController::missionsClose() {
    PlayClip(PanelOf(missionsMenu), "Fade out", {}, false, false);
    menu = previous;
}

// The order matters: missionsClose copies `previous` into `menu`, and openMode then sets both.
// Called the other way round, missionsClose would put `menu` back on Mission while the modes panel
// is showing.
void MenuController::selectClassicMissions() {
    PlaySelect();
    missionsClose();
    openMode();
}

void MenuController::openMode() {
    PlayClip(PanelOf(modeMenu), "Fade In", {0.5f, 0.7f}, true, true);
    menu = Menu::Mode;
    previous = Menu::Mission;
    if (ModeMenu* modes = modeMenu.Get()) modes->HighlightSlotByIndex(0);
}

// openMissions sets both `menu` and `previous`, so closing the modes panel restores the state that
// selectClassicMissions expects.
void MenuController::modeMenuClose() {
    PlaySelect();
    PlayClip(PanelOf(modeMenu), "Fade out", {0.5f, 0.25f}, true, false);
    menu = Menu::Mission;
    openMissions();
}

void MenuController::openLeaderboardMenu() {
    PlayClip(PanelOf(leaderboardMenu), "Fade In", {0.5f, 0.7f}, true, true);
    menu = Menu::Leaders;
    if (ModeMenu* boards = leaderboardMenu.Get()) boards->HighlightSlotByIndex(0);
}

void MenuController::leaderMenuClose() {
    PlaySelect();
    PlayClip(PanelOf(leaderboardMenu), "Fade out", {0.5f, 0.25f}, true, false);
    menu = Menu::Main;
}

// --- starting a run -----------------------------------------------------------------------

void MenuController::newGame() {
    GlobalVariables::LoadSaved = false;
    openSlots();
}

// LoadSaved is a wish at this point; SelectSlot and startGame drop it when the picked slot has no
// run to continue.
void MenuController::selectScene() {
    GlobalVariables::LoadSaved = true;
    openSlots();
}

void MenuController::PickMode() {
    PlaySelect();
    GlobalVariables::SavedLevelIndex = 0;
    openSlots();
}

void MenuController::PickSlot(int slot) {
    // Once the fade has begun, another pick must not change SaveSlot under the run that is
    // starting.
    if (_leaving) return;
    PlaySelect();
    GlobalVariables::SaveSlot = slot;
    SelectSlot();
}

// Filled means that the file exists, not that it can be read.
bool MenuController::isSlotFilled() const {
    return Files::Of(GetEngine()).Exists(PickerSave::FileName(GlobalVariables::SaveSlot));
}

// Continuing a readable slot goes straight to startGame, and so does a new game in a free slot. A
// new game in a filled slot, or continuing one that cannot be read, stops at the warning; its
// Select then calls startGame.
void MenuController::SelectSlot() {
    const bool filled = isSlotFilled();
    if (GlobalVariables::LoadSaved && !filled) GlobalVariables::LoadSaved = false;
    // A slot file that cannot be continued (the list calls it empty) is still a file: the
    // player is asked before a new game deletes it.
    if (GlobalVariables::LoadSaved && !SlotMenu::ReadSlot(Files::Of(GetEngine()), GlobalVariables::SaveSlot)) {
        GetLog().Info("Slot " + std::to_string(GlobalVariables::SaveSlot) + " holds no run to continue");
        GlobalVariables::LoadSaved = false;
    }
    if (!GlobalVariables::LoadSaved && filled) {
        if (SlotMenu* slots = slotMenu.Get()) {
            slots->ShowWarning();
            return;
        }
    }
    startGame();
}

void MenuController::hideWarning() {
    if (SlotMenu* slots = slotMenu.Get()) slots->HideWarning();
}

void MenuController::startGame() {
    if (_leaving) return;
    Files& files = Files::Of(GetEngine());
    const int slot = GlobalVariables::SaveSlot;
    const std::string path = PickerSave::FileName(slot);
    const bool exists = files.Exists(path);
    // The slot is read here rather than handed over by SelectSlot, since startGame is also entered
    // from the warning. No value means a new game, whatever the reason.
    std::optional<SlotMenu::SavedRun> saved = exists && GlobalVariables::LoadSaved ? SlotMenu::ReadSlot(files, slot)
                                                                                   : std::nullopt;
    if (saved) {
        GlobalVariables::LevelIndex = saved->levelIndex;
        GlobalVariables::WorldIndex = saved->world;
    } else {
        GlobalVariables::LoadSaved = false;
        GlobalVariables::LevelIndex = 0;
        GlobalVariables::WorldIndex = 1;
        // A new game clears the slot's old files, the per-level ones of each world included, so
        // none of the previous run's files remain under the same slot number.
        if (exists) {
            files.Delete(path);
            for (int world = FirstWorld; world <= LastWorld; ++world)
                for (int level = 0; level < LevelFilesPerWorld; ++level) {
                    const std::string levelFile = PickerLevelSave::FileName(slot, world, level);
                    if (files.Exists(levelFile)) files.Delete(levelFile);
                }
        }
    }
    GetLog().Info("Opening World " + std::to_string(GlobalVariables::WorldIndex) + " From " +
                  std::to_string(GlobalVariables::LevelIndex));
    const int world = GlobalVariables::WorldIndex;
    // A new game has world 1 and opens "World1". A saved world of -1, or one past LastWorld, opens
    // "EndStory" instead.
    FadeTo(world == -1 || world > LastWorld ? "EndStory" : "World" + std::to_string(world));
}

void MenuController::PickLeaderboard(const char* board) {
    if (_leaving) return;
    PlaySelect();
    GlobalVariables::Leaderboard = board;
    FadeTo("Leaderboard");
}

// One scene change at a time: a second pick while the fade runs is ignored, and an unknown
// scene (logged by the fade) leaves the menu as it was.
void MenuController::FadeTo(const std::string& scene) {
    // IsFading also catches a fade that this menu did not start, which `_leaving` would not show.
    if (_leaving || SceneFade::IsFading(GetEngine())) return;
    _leaving = SceneFade::FadeToScene(GetEngine(), scene, Color::Black(), 1);
}

}  // namespace game
