/*
 * Leads from the title to FirstLevel on one press of the virtual button Jump. StartScreenKeys
 * feeds held player input into that button, StartScreen::Update answers the press, and a routine
 * loads the scene once the fade has had its time.
 */
#include "front_end/start_screen.h"

#include "game/hud/gui_manager.h"
#include "platform/input/input_manager.h"
#include "player/joystick_manager.h"

namespace game {

using namespace platform;

void StartScreen::Start() {
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) {
        hud->SetHUDActive(false);
        hud->FaderOn(false, 1);
    }
}

void StartScreen::Update() {
    if (_loading || !GetEngine().Service<InputManager>().GetVirtualButtonDown("Jump")) return;
    if (!GetEngine().HasScene(FirstLevel)) {
        GetLog().Info("Scene " + FirstLevel + " does not exist yet; staying on the title");
        return;
    }
    // Set before the routine starts, as the title keeps updating during the fade.
    _loading = true;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->FaderOn(true, _delayAfterClick);
    StartRoutine(LoadFirstLevel());
}

Routine StartScreen::LoadFirstLevel() {
    co_await Wait(_delayAfterClick);
    GetEngine().LoadScene(FirstLevel);
}

void StartScreenKeys::Update() {
    JoystickManager* joysticks = JoystickManager::Current(GetEngine());
    InputPlayer* input = joysticks ? joysticks->playerOne : nullptr;
    const bool held = input && (input->GetButton("Jump") || input->GetButton("Select"));
    // Only changes are sent on; otherwise an idle pad would release a touch press every frame.
    if (held == _held) return;
    _held = held;
    GetEngine().Service<InputManager>().SetVirtualButton("Jump", held);
}

}  // namespace game
