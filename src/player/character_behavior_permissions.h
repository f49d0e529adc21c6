#pragma once
// A player character's ability switches; all on by default.

namespace game {

struct CharacterBehaviorPermissions {
    bool RunEnabled = true;
    bool DashEnabled = true;
    bool JetpackEnabled = true;
    bool JumpEnabled = true;
    bool CrouchEnabled = true;
    bool ShootEnabled = true;
    bool WallJumpEnabled = true;
    bool WallClingingEnabled = true;
    bool MeleeAttackEnabled = true;
    bool SelfHealingEnabled = true;
};

}  // namespace game
