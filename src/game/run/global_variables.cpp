/*
 * Puts the static run state back by plain assignment, repeating by hand the initialisers in the
 * class, so a field added or a default changed there needs the same change in this list.
 */
#include "game/run/global_variables.h"

namespace game {

void GlobalVariables::ResetToDefaults() {
    WorldIndex = 0;
    direction = DirectionEnum::Forwards;
    IsBonus = false;
    LoadSaved = false;
    LevelIndex = -1;
    ForceLevelNumber = -1;
    LastLevelNumber = -1;
    SavedLevelIndex = -1;
    SavedWorldIndex = -1;
    SaveSlot = -1;
    StartHealth = 5;
    StartEnergy = 0;
    Leaderboard.clear();
    SavedSpecialGems = 0;
    CanShoot = true;
    CanDoubleJump = true;
    CanMelee = false;
    MaxHealth = 5;
    MaxGems = 599;
    MaxWeapon = 0;
    TwoPlayer = false;
    PlayerTwoHealth = 5;
    TotalGameTime = 0;
}

}  // namespace game
