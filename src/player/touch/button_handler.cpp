/*
 * Passes a touch button's press and release on to the player by the button's name. The pointer
 * events keep _held, so a press is released once, either by the finger or by OnDisable. Both state
 * methods call checkPlayer first, which fills the player and gun shared by all buttons.
 */
#include "player/touch/button_handler.h"

#include "game/game_manager.h"
#include "player/character_behavior.h"
#include "player/character_input.h"
#include "player/character_shoot.h"
#include "player/touch/touch_player.h"

namespace game {

bool ButtonHandler::checkPlayer() {
    bool had = static_cast<bool>(_player);
    if (!TakeTouchPlayer(GetEngine(), _player)) return false;
    // A newly taken player brings its own gun, so the old one is replaced even if it still exists.
    if (!had || !_shoot) _shoot = _player->shoot();
    return true;
}

void ButtonHandler::OnPointerDown(const platform::PointerEventData&) {
    _held = true;
    SetDownState(ButtonName);
}

void ButtonHandler::OnPointerUp(const platform::PointerEventData&) {
    // OnDisable may have let go already; the finger lifting later must not release again.
    if (!_held) return;
    _held = false;
    SetUpState(ButtonName);
}

// Hidden while held (a freeze, a pause): let go, so the gun does not fire on by itself.
void ButtonHandler::OnDisable() {
    if (!_held || IsUnloading()) return;
    _held = false;
    SetUpState(ButtonName);
}

void ButtonHandler::SetDownState(const std::string& name) {
    if (!checkPlayer()) return;
    CharacterBehavior& player = *_player;
    if (player.BehaviorState.MeleeEnergized) return;
    if (name == "Jump") {
        player.JumpStart();
    } else if (name == "Fire") {
        if (CharacterShoot* gun = _shoot.Get()) {
            gun->ShootOnce();
            gun->ShootStart();
        }
    } else if (name == "Pickup") {
        player.Pickup();
    } else if (name == "Melee") {
        CharacterInput::PressMelee(GameManager::Instance(GetEngine()), player);
    }
}

void ButtonHandler::SetUpState(const std::string& name) {
    if (!checkPlayer()) return;
    CharacterBehavior& player = *_player;
    // Unlike a press, a release is not barred by the melee charge: letting go of Melee ends it,
    // and a Jump or Fire held from before must still stop.
    if (name == "Jump") {
        player.JumpStop();
    } else if (name == "Fire") {
        if (CharacterShoot* gun = _shoot.Get()) gun->ShootStop();
    } else if (name == "Melee") {
        player.BehaviorState.MeleeEnergized = false;
    }
}

}  // namespace game
