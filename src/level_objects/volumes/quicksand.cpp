#include "level_objects/volumes/quicksand.h"

#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

namespace {
BriskController* ControllerOfPlayer(Collider2D& other) {
    auto* player = other.GetObject().GetComponent<CharacterBehavior>();
    return player ? player->Controller() : nullptr;
}
}  // namespace

void Quicksand::OnTriggerEnter2D(Collider2D& other) {
    BriskController* controller = ControllerOfPlayer(other);
    if (!controller || controller->Speed().y >= 0) return;  // only sinking in slows
    controller->Parameters().MaxVelocity = controller->OriginalParameters().MaxVelocity * 0.5f;
}

// Whichever way the player leaves, its limits come back: leaving downwards or sideways
// must not keep it slow for the rest of the level.
void Quicksand::OnTriggerExit2D(Collider2D& other) {
    if (BriskController* controller = ControllerOfPlayer(other))
        controller->Parameters().MaxVelocity = controller->OriginalParameters().MaxVelocity;
}

}  // namespace game
