#pragma once
// The play input of a world scene: each frame, while a game controller is connected, it
// reads both input players' named actions and drives their characters and guns, runs the
// pause menu for player one, and lets player two join (for a tenth of the gem capacity)
// and leave. The newest instance in a scene wins; asking for it makes one if none exists.
#include "game/run/persistent_humble_singleton.h"
#include "platform/core/math.h"

namespace platform {
class InputPlayer;
}

namespace game {

class LevelManager;

class CharacterBehavior;
class GameManager;
class ModeMenu;

class CharacterInput : public PersistentHumbleSingleton<CharacterInput> {
public:
    static constexpr float DeadZone = 0.25f;
    static constexpr int PauseSlots = 3;  // resume, restart, main menu

    // The players' characters as this input found them; cleared at scene start.
    inline static platform::Ref<CharacterBehavior> _player1;
    inline static platform::Ref<CharacterBehavior> _player2;

    platform::Ref<ModeMenu> modeMenu;  // the pause screen's menu
    bool canPause = true, canMove = true, canSelect = true, canBack = true;

    void Start() override;
    void Update() override;

    // The stick with its dead zone cut away, the rest stretched back onto 0..1.
    static platform::Vec2 ApplyDeadZone(platform::Vec2 stick);
    // Player one's melee press (its button or the touch button): the charge with the upgrade
    // and a gem to burn, else the health bar's flicker and the error clip.
    static void PressMelee(GameManager& manager, CharacterBehavior& player);

    // The pause menu's restart and main-menu entries, through the scene's level manager.
    virtual void RestartLevel();
    virtual void BackToMain();

private:
    LevelManager* SceneLevelManager() const;
    // True when the frame's input went to the pause menu.
    bool HandlePause(GameManager& manager);
    void HandlePlayerOne(GameManager& manager);
    void HandlePlayerTwo(GameManager& manager);
    void SpawnPlayer(GameManager& manager);
    // Jump, pickup and gun, as both players have them.
    static void Actions(const platform::InputPlayer& input, CharacterBehavior& player, bool dialogueBlocksJump);
};

}  // namespace game
