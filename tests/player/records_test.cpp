/*
 * Pins the starting values of the records behind a player character: its tuning parameters, its
 * permissions and its changing state. The first test reads freshly built records; the second
 * alters a state and calls Initialize, to tell the fields it sets or clears from those it leaves
 * alone.
 */
#include <gtest/gtest.h>

#include "player/character_behavior_parameters.h"
#include "player/character_behavior_permissions.h"
#include "player/character_behavior_state.h"

using namespace game;

namespace {

TEST(CharacterRecordsTest, ParametersAndPermissionsHaveTheirDefaults) {
    CharacterBehaviorParameters p;
    EXPECT_FLOAT_EQ(p.JumpHeight, 3.025f);
    EXPECT_EQ(p.NumberOfJumps, 3);
    EXPECT_EQ(p.JumpRestrictions, CharacterBehaviorParameters::JumpBehavior::CanJumpOnGround);
    // Pins the number as well as the name, so a reordered enum shows up here.
    EXPECT_EQ(static_cast<int>(CharacterBehaviorParameters::JumpBehavior::CanJumpAnywhereAnyNumberOfTimes), 3);
    EXPECT_FLOAT_EQ(p.RunSpeed, 16);
    EXPECT_FLOAT_EQ(p.SwimmingSlowFallFactor, 0.6f);
    EXPECT_EQ(p.MaxHealth, 90);
    EXPECT_EQ(p.MaxGems, 599);
    EXPECT_EQ(p.MaxSpecialGems, 200);
    EXPECT_FLOAT_EQ(p.PickupDuration, 0.96f);

    CharacterBehaviorPermissions perm;
    for (bool b : {perm.RunEnabled, perm.DashEnabled, perm.JetpackEnabled, perm.JumpEnabled, perm.CrouchEnabled,
                   perm.ShootEnabled, perm.WallJumpEnabled, perm.WallClingingEnabled, perm.MeleeAttackEnabled,
                   perm.SelfHealingEnabled})
        EXPECT_TRUE(b);
}

TEST(CharacterRecordsTest, InitializeSetsTheCanFlagsAndKeepsWhatOutlivesARespawn) {
    CharacterBehaviorState s;
    EXPECT_EQ(s.FiringDirection, 0);
    EXPECT_FALSE(s.CanShoot || s.CanMelee || s.CanDash || s.CanMoveFreely || s.CanJetpack);

    // Non-zero values go in first, so a field that is cleared can be told from one that is kept.
    s.IsDead = true;
    s.MeleeEnergized = true;
    s.Swimming = true;
    s.NumberOfJumpsLeft = 2;
    s.LookingUp = true;
    s.Pickup = true;
    s.LadderClimbingSpeed = 3;
    s.Initialize();
    EXPECT_EQ(s.FiringDirection, 3);
    EXPECT_TRUE(s.CanShoot && s.CanMelee && s.CanDash && s.CanMoveFreely && s.CanJetpack);
    EXPECT_FALSE(s.LookingUp);
    EXPECT_FALSE(s.Pickup);
    EXPECT_EQ(s.LadderClimbingSpeed, 0);
    EXPECT_TRUE(s.IsDead);
    EXPECT_TRUE(s.MeleeEnergized);
    EXPECT_TRUE(s.Swimming);
    EXPECT_EQ(s.NumberOfJumpsLeft, 2);
    // CanJump is not among the flags that Initialize turns on.
    EXPECT_FALSE(s.CanJump);
}

}  // namespace
