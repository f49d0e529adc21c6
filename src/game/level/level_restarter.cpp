/*
 * Lets only objects tagged "Player" reload the scene; other colliders are ignored.
 */
#include "game/level/level_restarter.h"

#include "platform/physics/physics.h"

namespace game {

void LevelRestarter::OnTriggerEnter2D(platform::Collider2D& other) {
    if (other.GetObject().CompareTag("Player")) GetEngine().ReloadScene();
}

}  // namespace game
