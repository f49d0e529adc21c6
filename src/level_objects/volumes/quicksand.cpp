#include "level_objects/volumes/quicksand.h"

#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

void Quicksand::OnTriggerEnter2D(Collider2D& other) {
    auto* player = other.GetObject().GetComponent<CharacterBehavior>();
    BriskController* controller = player ? player->Controller() : nullptr;
    if (!controller || controller->Speed().y >= 0) return;  // only sinking in slows
    // Half of the limits the player really meets: the controller's own record lies far above
    // any run or jump, and half of it would slow nothing.
    controller->Parameters().MaxVelocity = player->TopSpeedWithin(controller->OriginalParameters().MaxVelocity) * 0.5f;
}

// Whichever way the player leaves, its limits come back: leaving downwards or sideways
// must not keep it slow for the rest of the level.
void Quicksand::OnTriggerExit2D(Collider2D& other) {
    auto* player = other.GetObject().GetComponent<CharacterBehavior>();
    if (BriskController* controller = player ? player->Controller() : nullptr)
        controller->Parameters().MaxVelocity = controller->OriginalParameters().MaxVelocity;
}

}  // namespace game
