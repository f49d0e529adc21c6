/*
 * Ignores whatever enters without a CharacterBehavior; the first entrant with one sets the latch
 * and has Boss open the walls within Radius of this object.
 */
#include "enemies/bosses/wall_opener.h"

#include "enemies/bosses/boss.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

void WallOpener::OnTriggerEnter2D(Collider2D& other) {
    if (Opened || !other.GetObject().GetComponent<CharacterBehavior>()) return;
    // Set before the walls are tried, so a failed attempt is only logged and not repeated.
    Opened = true;
    if (!Boss::OpenWallsAround(GetEngine(), GetTransform().Position().xy(), Radius))
        GetLog().Info("WallOpener " + GetObject().Name() + ": no main camera to set following again");
}

}  // namespace game
