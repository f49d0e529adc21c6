#pragma once
// A player character's moment-to-moment flags. Everything is false or 0 when made.
#include "platform/core/ref.h"

namespace game {

class DialogueZone;

class CharacterBehaviorState {
public:
    virtual ~CharacterBehaviorState() = default;

    bool CanJump = false;
    bool CanShoot = false;
    bool CanMelee = false;
    bool CanDash = false;
    bool CanMoveFreely = false;
    bool CanJetpack = false;
    int NumberOfJumpsLeft = 0;
    bool Dashing = false;
    bool Running = false;
    bool Crouching = false;
    bool CrouchingPreviously = false;
    bool LookingUp = false;
    bool WallClinging = false;
    bool Jetpacking = false;
    bool Diving = false;
    bool Firing = false;
    bool FiringStop = false;
    bool LadderColliding = false;
    bool LadderTopColliding = false;
    bool LadderClimbing = false;
    float LadderClimbingSpeed = 0;
    int FiringDirection = 0;  // 1 aiming up, 3 forward
    bool IsDead = false;
    float JetpackFuelDurationLeft = 0;
    bool InDialogueZone = false;
    platform::Ref<DialogueZone> CurrentDialogueZone;
    bool Hurting = false;
    bool MeleeEnergized = false;
    bool CanPickup = false;
    bool Pickup = false;
    bool CritterUp = false;
    bool OnRideAnimal = false;
    bool Swimming = false;
    bool DoubleJumping = false;
    bool CoveredInSpores = false;
    bool WantsToShoot = false;

    // The scene-start reset. Leaves the flags that outlive a respawn (death, melee charge,
    // water, spores, jumps, a waiting shot) to their own rules.
    virtual void Initialize();
};

}  // namespace game
