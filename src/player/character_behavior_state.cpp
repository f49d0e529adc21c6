/*
 * Puts the flags back to a playable start: abilities on, current actions off, no dialogue zone.
 * Fields not assigned here, such as Hurting and JetpackFuelDurationLeft, keep their values.
 */
#include "player/character_behavior_state.h"

namespace game {

void CharacterBehaviorState::Initialize() {
    CanShoot = true;
    CanMelee = true;
    CanDash = true;
    CanMoveFreely = true;
    CanJetpack = true;
    Dashing = false;
    Running = false;
    Crouching = false;
    CrouchingPreviously = false;
    LookingUp = false;
    WallClinging = false;
    Jetpacking = false;
    Diving = false;
    Firing = false;
    FiringStop = false;
    LadderColliding = false;
    LadderTopColliding = false;
    LadderClimbing = false;
    InDialogueZone = false;
    DoubleJumping = false;
    CanPickup = false;
    Pickup = false;
    CritterUp = false;
    OnRideAnimal = false;
    LadderClimbingSpeed = 0;
    // Forward, the same value ShootStop returns to; the member's own default of 0 is not an aim.
    FiringDirection = 3;
    CurrentDialogueZone = {};
}

}  // namespace game
