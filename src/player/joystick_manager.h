#pragma once
// Hands the connected game controllers to the two input players (player one is input
// player 0, player two input player 1) and loads their maps for the current mode. It is
// made once and kept across scene loads.
//
// The keyboard counts as a game controller on desktop, but it is shared: each player
// reads its own keys on it whatever pads it holds. So the keyboard makes a controller
// "connected" without taking a player's slot, and pads fill the slots: the first pad goes
// to player one, the second to player two.
#include "game/run/persistent_singleton.h"
#include "platform/input/input_manager.h"

namespace game {

class JoystickManager : public PersistentSingleton<JoystickManager> {
public:
    // Its value is the map category loaded for the controllers.
    enum class JoystickMode { GamePlay = 0, MainMenu = 1, Story = 2 };

    JoystickMode Mode = JoystickMode::Story;
    platform::InputPlayer* playerOne = nullptr;  // the input service's players, or none
    platform::InputPlayer* playerTwo = nullptr;

    // At least one controller of the joystick kind (pad, or the desktop keyboard) is connected.
    bool JoystickConnected() const;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Reboot();
    // Reloads both players' maps for Mode.
    void Reset();
    void AssignJoystickToNextOpenPlayer(const platform::Controller& controller);
    void ResetPlayerOne();
    void ResetPlayerTwo();

private:
    platform::InputManager& Input() const;
    bool HasController(const platform::InputPlayer* player) const;
    void LoadFor(platform::InputPlayer& player, int number);
    void LogPlayers();
    int _listener = 0;
};

}  // namespace game
