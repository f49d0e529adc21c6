/*
 * Shares connected pads between two input players, loads their control maps and switches the
 * on-screen mobile controls. Start registers for new connections, assigns the controllers already
 * listed and then calls Reboot; a later connection goes through the same assignment. Maps are
 * loaded through ResetPlayerOne or ResetPlayerTwo and then LoadFor, which need a ready input
 * service and a player with a controller. Changing Mode loads nothing by itself: a reset must
 * follow.
 */
#include "player/joystick_manager.h"

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"

namespace game {

using platform::Controller;
using platform::ControllerKind;
using platform::InputManager;
using platform::InputPlayer;

InputManager& JoystickManager::Input() const { return GetEngine().Service<InputManager>(); }

bool JoystickManager::JoystickConnected() const {
    const InputManager& input = Input();
    return input.IsReady() && input.JoystickCount() > 0;
}

// Accepts null, so callers can pass a player that was never set. A player without pads still
// counts as having a controller while a keyboard of the joystick kind is connected.
bool JoystickManager::HasController(const InputPlayer* player) const {
    if (!player) return false;
    if (player->JoystickCount() > 0) return true;
    const Controller* keyboard = Input().GetController(InputManager::KeyboardId);
    return keyboard && keyboard->Connected && keyboard->IsJoystickKind;
}

void JoystickManager::Start() {
    if (Current(GetEngine()) != this) return;  // a later copy, on its way out
    InputManager& input = Input();
    // The callback captures this, so the registration must not outlive the component; OnDestroy
    // removes it by the id kept here.
    _listener = input.AddControllerConnectedListener([this](const Controller& c) {
        if (!c.IsJoystickKind) return;
        AssignJoystickToNextOpenPlayer(c);
        GetLog().Info(std::to_string(Input().JoystickCount()) + " joysticks connected");
    });
    // Goes in the service's order, which decides which pad becomes player one's.
    if (input.IsReady())
        for (const Controller* c : input.Controllers()) AssignJoystickToNextOpenPlayer(*c);
    Reboot();
}

void JoystickManager::OnDestroy() {
    // The input service may already be gone when the engine shuts down.
    if (_listener)
        if (InputManager* input = GetEngine().FindService<InputManager>()) input->RemoveListener(_listener);
    // 0 means no registration, so a second call would remove nothing.
    _listener = 0;
}

void JoystickManager::LogPlayers() {
    GetLog().Info(std::to_string(InputManager::PlayerCount) + " players connected");
}

void JoystickManager::Reboot() {
    InputManager& input = Input();
    if (!input.IsReady()) return;
    playerOne = input.GetPlayer(0);
    // The keyboard gives player two its own keys, so it may join without a pad.
    if (!playerTwo && HasController(input.GetPlayer(1))) playerTwo = input.GetPlayer(1);
    if (playerOne) ResetPlayerOne();
    LogPlayers();
}

void JoystickManager::Reset() {
    if (HasController(playerOne)) ResetPlayerOne();
    if (HasController(playerTwo)) ResetPlayerTwo();
}

// The first pad finds player one without a joystick and goes there; the second finds that slot
// taken and goes to player two; a third finds both taken and stays unassigned.
void JoystickManager::AssignJoystickToNextOpenPlayer(const Controller& controller) {
    if (controller.Kind == ControllerKind::Keyboard) return;  // shared, never a slot
    InputManager& input = Input();
    playerOne = input.GetPlayer(0);
    if (playerOne && playerOne->JoystickCount() == 0) {
        GetLog().Info("Assigning " + controller.Name + " to player 1");
        playerOne->AddController(controller, true);
        ResetPlayerOne();
        // Without this return the same pad would be offered to player two as well.
        return;
    }
    playerTwo = input.GetPlayer(1);
    if (playerTwo && playerTwo->JoystickCount() == 0) {
        GetLog().Info("Assigning " + controller.Name + " to player 2");
        playerTwo->AddController(controller, true);
        ResetPlayerTwo();
    }
}

void JoystickManager::LoadFor(InputPlayer& player, int number) {
    std::string hardware = "Keyboard";
    // The hardware name is only for the log. It stays "Keyboard" when the player holds no pad or
    // the lookup finds none.
    if (player.JoystickCount() > 0)
        if (const Controller* pad = Input().GetController(player.Joysticks().front())) hardware = pad->HardwareName;
    GetLog().Info("Loading Map for joystick " + hardware + " to player " + std::to_string(number) + " with mode " +
                  std::to_string(static_cast<int>(Mode)));
    // The enum's number goes straight in as the map category, so renumbering JoystickMode would
    // load different maps.
    player.LoadMaps(static_cast<int>(Mode), 0);
}

void JoystickManager::ResetPlayerOne() {
    if (!Input().IsReady()) return;
    LogPlayers();
    // HasController is false for null, so the dereference is reached only with a player set.
    if (HasController(playerOne)) LoadFor(*playerOne, 1);
}

void JoystickManager::ResetPlayerTwo() {
    if (!Input().IsReady() || InputManager::PlayerCount < 2) return;
    LogPlayers();
    if (HasController(playerTwo)) LoadFor(*playerTwo, 2);
}

void JoystickManager::FixedUpdate() {
    GUIManager* hud = GUIManager::Instance(GetEngine());
    if (!hud) return;
    GameManager* manager = GameManager::Current(GetEngine());
    if (!manager) manager = GetEngine().FindObjectOfType<GameManager>();
    // Decided anew in each physics step, so the controls follow controllers as they come and go.
    // They show only with no joystick-kind controller connected, movement allowed and a player
    // present; a connected desktop keyboard of that kind hides them too.
    if (!JoystickConnected() && manager && manager->CanMove) hud->SetMobileControlsActive(static_cast<bool>(manager->Player));
    else hud->SetMobileControlsActive(false);
}

}  // namespace game
