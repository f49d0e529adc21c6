#pragma once
// The main menu: resets the run when the scene starts, drives the menu bar and its
// sub-menus (exit prompt, options, missions, modes, save slots, leaderboards) from player
// one's controller, and starts a run in a save slot by fading to the chosen world. Pointer
// and touch users reach the same operations through the scene's buttons.
#include <functional>
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "game/hud/mode_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {
class InputPlayer;
}

namespace game {

class SlotMenu;

class MenuController : public platform::Component {
public:
    enum class Menu { Main = 0, MailingList = 1, Mission = 2, Mode = 3, Slot = 4, Leaders = 5, Options = 6, Confirm = 7, Exit = 8 };

    // The running main menu (empty outside one); the options screen closes itself through it.
    inline static platform::Ref<MenuController> instance;
    static MenuController* Instance(platform::Engine& engine);

    // How far a stick must lean to move a highlight, once per lean.
    static constexpr float NavThreshold = 0.25f;
    // The menu bar keeps this many of the entries its scene lists.
    static constexpr std::size_t MenuBarEntries = 2;

    int option = 0;
    Menu menu = Menu::Main;
    Menu previous = Menu::Main;
    platform::Ref<platform::Text> version;
    platform::Ref<platform::Image> Fade;  // the dark overlay behind an open sub-menu
    std::vector<std::string> options;     // the menu bar's labels
    platform::Ref<platform::Text> menuText;
    platform::Ref<platform::Image> ArrowL, ArrowR;
    platform::Ref<platform::Object> menuBar;
    SoundClip Select;
    platform::Ref<platform::AudioSource> Audio;
    std::vector<std::function<void()>> Events;  // entry i runs when menu-bar entry i is picked
    platform::Ref<platform::Object> exitMenu, optionsMenu;
    platform::Ref<ModeMenu> missionsMenu, modeMenu, leaderboardMenu;
    platform::Ref<SlotMenu> slotMenu;
    bool canMove = true, canSelect = true, canBack = true;

    void Start() override;
    void Update() override;

    // The menu bar.
    void moveLeft();
    void moveRight();
    void pressEnter();
    void initiate();

    // Starting a run.
    void newGame();
    void selectScene();
    void selectSlotA() { PickSlot(0); }
    void selectSlotB() { PickSlot(1); }
    void selectSlotC() { PickSlot(2); }
    void SelectSlot();
    bool isSlotFilled() const;
    void startGame();
    void hideWarning();

    // Sub-menus.
    void openSlots();
    void slotMenuClose();
    void openOptions();
    void closeOptions();
    void exitMenuOpen();
    void exitMenuClose();
    void exitGame();
    void openMissions();
    void missionsClose();
    void selectClassicMissions();
    void openMode();
    void modeMenuClose();
    void selectCasualMode() { PickMode(); }
    void selectRogueMode() { PickMode(); }
    void selectSuperRogueMode() { PickMode(); }
    void openLeaderboardMenu();
    void leaderMenuClose();
    void selectCasualLeaders() { PickLeaderboard("Casual - Best Time"); }
    void selectRogueLeaders() { PickLeaderboard("Rogue - Best Time"); }
    void selectSuperRogueLeaders() { PickLeaderboard("Super Rogue - Best Time"); }
    void showAchievements() {}
    void openLeaderboard() {}

    // The overlay's fades: one alpha step of 0.025 per wait.
    platform::Routine FadeInImage(float delay, platform::Ref<platform::Image> image, float alpha, float targetAlpha);
    platform::Routine FadeOutImage(float delay, platform::Ref<platform::Image> image, float alpha);

    // The run as the main menu starts it: every field a new game starts from.
    static void ResetRun();
    // True once a run start or a leaderboard pick is fading out of the menu.
    bool Leaving() const { return _leaving; }

private:
    void HandleMain(platform::InputPlayer& input);
    void HandleSlot(platform::InputPlayer& input);
    // A press counts only while its latch is set, and clears it; a frame without the press
    // sets it again.
    static bool Pressed(platform::InputPlayer& input, const char* action, bool& latch);
    // One move per lean of the stick past NavThreshold: -1, 0 or +1.
    int Lean(float value);
    void PlaySelect();
    void OverlayIn();
    void OverlayOut();
    void PlayClip(platform::Object* panel, const char* clip, platform::Vec2 pivot, bool setPivot, bool front);
    void PickSlot(int slot);
    void PickMode();
    void PickLeaderboard(const char* board);
    void FadeTo(const std::string& scene);
    void ShowMenuLabel();
    bool _leaving = false;
};

}  // namespace game
