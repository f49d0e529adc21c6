/*
 * A living character's touch heals, plays the effects and switches the object off rather than
 * destroying it, so that the respawn callback can switch it on again.
 */
#include "level_objects/pickups/stimpack.h"

#include "level_objects/scenery/effects.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

void Stimpack::OnTriggerEnter2D(Collider2D& other) {
    CharacterBehavior* player = other.GetObject().GetComponent<CharacterBehavior>();
    // A dead character leaves the pack unused.
    if (!player || player->BehaviorState.IsDead) return;
    player->GiveHealth(HealthToGive, &GetObject());
    const Vec3 at = GetTransform().Position();
    SpawnEffect(GetEngine(), Effect, at, GetTransform().EulerZ(), &player->GetObject());
    // The clip is optional; without one the pack heals silently.
    if (HealSfx) SoundManager::Instance(GetEngine()).PlaySound(HealSfx, at, false, 1);
    GetObject().SetActive(false);
}

void Stimpack::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) { GetObject().SetActive(true); }

}  // namespace game
