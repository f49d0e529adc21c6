/*
 * Checks the static state that a run and a level keep outside any scene: what a reset restores,
 * that a scene load leaves it alone, and that the fixed-length flag arrays refuse indexes outside
 * their range. Because this state is shared by the whole process, each test resets what it relies
 * on before checking it.
 */
#include <gtest/gtest.h>

#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "support/test_engine.h"

using namespace game;

namespace {

TEST(GlobalVariablesTest, ResetGivesTheRunDefaults) {
    // These values all differ from the defaults, so the checks below fail if the reset skips one
    // of them.
    GlobalVariables::MaxGems = 12;
    GlobalVariables::StartHealth = 1;
    GlobalVariables::CanMelee = true;
    GlobalVariables::direction = DirectionEnum::Backwards;
    GlobalVariables::ResetToDefaults();
    EXPECT_EQ(GlobalVariables::StartHealth, 5);
    EXPECT_EQ(GlobalVariables::StartEnergy, 0);
    EXPECT_EQ(GlobalVariables::MaxHealth, 5);
    EXPECT_EQ(GlobalVariables::MaxGems, 599);
    EXPECT_EQ(GlobalVariables::MaxWeapon, 0);
    EXPECT_FALSE(GlobalVariables::CanMelee);
    EXPECT_EQ(GlobalVariables::PlayerTwoHealth, 5);
    EXPECT_EQ(GlobalVariables::LevelIndex, -1);
    EXPECT_EQ(GlobalVariables::SaveSlot, -1);
    EXPECT_EQ(GlobalVariables::direction, DirectionEnum::Forwards);
    // Pins the numeric values, so reordering the enumerators would fail here.
    EXPECT_EQ(static_cast<int>(DirectionEnum::Backwards), 0);
    EXPECT_EQ(static_cast<int>(DirectionEnum::Forwards), 1);
}

TEST(GlobalVariablesTest, RunStateOutlivesASceneLoad) {
    GlobalVariables::ResetToDefaults();
    auto engine = testing_support::MakeEngine();
    engine->LoadScene("Sandbox");
    GlobalVariables::WorldIndex = 3;
    // The reset comes before the write, so the flag seen after the second load can only come from
    // the line below.
    LevelVariables::Reset();
    LevelVariables::switchState.Set(2, true);
    engine->LoadScene("SandboxNext");
    testing_support::Step(*engine);
    EXPECT_EQ(GlobalVariables::WorldIndex, 3);
    EXPECT_TRUE(LevelVariables::switchState[2]);
    // Leaves defaults behind for whichever test runs next in the process.
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
}

TEST(LevelVariablesTest, ArraysKeepTheirLengthsAndRefuseWritesOutside) {
    LevelVariables::Reset();
    EXPECT_EQ(LevelVariables::switchState.size(), 10);
    EXPECT_EQ(LevelVariables::blockState.size(), 30);
    EXPECT_EQ(LevelVariables::specialGemState.size(), 3);

    platform::Log log;
    log.SetEcho(false);
    EXPECT_TRUE(LevelVariables::blockState.Set(29, true, &log));
    EXPECT_TRUE(LevelVariables::specialGemState.Set(0, true, &log));
    // Index 3 equals the length and is the first one past the end; -1 and 100 lie on either side.
    for (int bad : {-1, 3, 100}) EXPECT_FALSE(LevelVariables::specialGemState.Set(bad, true, &log)) << bad;
    EXPECT_FALSE(LevelVariables::switchState.Set(10, true, &log));
    EXPECT_FALSE(LevelVariables::blockState.Set(30, true, &log));
    // Three refused gem writes, one switch and one block make five lines.
    EXPECT_EQ(log.Count("not written"), 5);
    EXPECT_TRUE(log.Contains("LevelVariables.specialGemState: save index 3 is outside 0..2"));

    // Nothing beside the refused writes changed, and reads outside see false.
    EXPECT_TRUE(LevelVariables::blockState[29]);
    EXPECT_TRUE(LevelVariables::specialGemState[0]);
    EXPECT_FALSE(LevelVariables::specialGemState[1]);
    EXPECT_FALSE(LevelVariables::specialGemState[2]);
    // Reading one past the end gives false instead of touching other memory.
    EXPECT_FALSE(LevelVariables::specialGemState[3]);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(LevelVariables::switchState[i]);

    LevelVariables::switchCount = 4;
    LevelVariables::stolenGems = 30;
    LevelVariables::bossDefeated = true;
    LevelVariables::Reset();
    EXPECT_EQ(LevelVariables::switchCount, 0);
    EXPECT_EQ(LevelVariables::stolenGems, 0);
    EXPECT_FALSE(LevelVariables::bossDefeated);
    // Slot 29 was set above, so this shows that Reset clears the arrays as well as the counters.
    EXPECT_FALSE(LevelVariables::blockState[29]);
}

}  // namespace
