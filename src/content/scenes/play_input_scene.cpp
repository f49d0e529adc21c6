/*
 * Asks for the controller assignment first, then the player input, ignoring both results.
 */
#include "content/scenes/play_input_scene.h"

#include "player/character_input.h"
#include "player/joystick_manager.h"

namespace game {

void AddPlayInput(platform::Engine& engine) {
    JoystickManager::Instance(engine);
    CharacterInput::Instance(engine);
}

}  // namespace game
