#pragma once
// The run of one save slot, kept across scene loads for the life of the process.
#include <string>

#include "game/level/direction_enum.h"

namespace game {

class GlobalVariables {
public:
    GlobalVariables() = delete;

    inline static int WorldIndex = 0;
    inline static DirectionEnum direction = DirectionEnum::Forwards;
    inline static bool IsBonus = false;
    inline static bool LoadSaved = false;
    inline static int LevelIndex = -1;  // -1: the last level of the world
    inline static int ForceLevelNumber = -1;
    inline static int LastLevelNumber = -1;
    inline static int SavedLevelIndex = -1;
    inline static int SavedWorldIndex = -1;
    inline static int SaveSlot = -1;
    inline static int StartHealth = 5;
    inline static int StartEnergy = 0;
    inline static std::string Leaderboard;
    inline static int SavedSpecialGems = 0;
    inline static bool CanShoot = true;
    inline static bool CanDoubleJump = true;
    inline static bool CanMelee = false;
    inline static int MaxHealth = 5;
    inline static int MaxGems = 599;
    inline static int MaxWeapon = 0;
    inline static bool TwoPlayer = false;
    inline static int PlayerTwoHealth = 5;
    inline static float TotalGameTime = 0;

    // Every field back to the value it has when the process starts (tests start from here).
    static void ResetToDefaults();
};

}  // namespace game
