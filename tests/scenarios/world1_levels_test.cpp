// Every World 1 level builds from its own layout: objects in layout order with their save
// indexes, walkers set up by their frame, doors facing the way their cell says, and one door
// that spawns player one.
#include <gtest/gtest.h>

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_guard.h"
#include "enemies/bosses/boss_wall.h"
#include "game/game_manager.h"
#include "game/level/gateway.h"
#include "game/level/level_layout.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/traps/dissolve_block.h"
#include "level_objects/power/plug.h"
#include "platform/input/input_manager.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Builds the World 1 scene for a chosen level and checks the objects in the running engine against
// the level's own layout text, which the test reads separately. The cells are counted by prefab,
// then the children of the grid's object layer are walked in order, so that save indexes and guard
// frames can be matched one by one. Two further tests cover the forced bonus level and a walk over
// the first hill. The world and level indexes are static, so they are set after the reset and
// before the scene loads.
struct LevelCase {
    int levelIndex;
    int levelNumber;
};

// gtest finds this by argument-dependent lookup and prints it for a failing case in place of the
// struct's raw bytes, so it has to stay in the namespace of LevelCase.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.levelNumber << " (index " << c.levelIndex << ")"; }

class World1Levels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(World1Levels, BuildFromTheirLayoutsInLayoutOrder) {
    const LevelCase& c = GetParam();
    GlobalVariables::ResetToDefaults();
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = c.levelIndex;
    auto engine = MakeEngine();
    engine->LoadScene("World1");
    Step(*engine, 4);

    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LevelNumber, c.levelNumber);
    std::optional<std::string> text = engine->LoadTextAsset("Levels/level" + std::to_string(c.levelNumber));
    ASSERT_TRUE(text);
    LevelLayout::ReadResult layout = LevelLayout::Read(*text);
    EXPECT_TRUE(layout.Problems.empty());

    // What the layout asks for, in running-index order.
    std::vector<int> guardFrames;
    int specialGems = 0, plugs = 0, blocks = 0, doors = 0, placed = 0;
    LevelLayout::ForEachCell(layout.Level.Objects, [&](int, const PickerCell& cell) {
        // A cell without a prefab places no object and must not enter the counts.
        if (cell.Prefab.empty()) return;
        ++placed;
        // The frames are kept in layout order, because the walkers found later take them one after
        // another.
        if (cell.Prefab == "Enemies/Guard") guardFrames.push_back(cell.Frame);
        specialGems += cell.Prefab == "Items/SpecialGem";
        plugs += cell.Prefab == "Obstacles/Plug";
        // Arena walls share the dissolving blocks' save indexes.
        blocks += cell.Prefab == "Obstacles/DissolveBlock" || cell.Prefab == "Obstacles/BossWall";
        doors += cell.Prefab.starts_with("Doors/");
    });
    const auto& children = grid->Objects->Children();
    int fromObjectLayer = 0;
    for (Object* o : children) fromObjectLayer += o->TemplatePath().find("/") != std::string::npos;
    // At least, not exactly: the count takes in every child whose template path has a slash, so
    // objects added beside the placed ones do not fail it.
    EXPECT_GE(fromObjectLayer, placed);

    EXPECT_EQ(LevelVariables::specialGemCount, specialGems);
    EXPECT_EQ(LevelVariables::switchCount, plugs);
    EXPECT_EQ(LevelVariables::blockCount, blocks);
    // Each counter is the save index expected next, so a gap, a repeat or a swapped order fails.
    // Blocks and arena walls draw on the same one: a block, a wall and a block must hold 0, 1 and
    // 2.
    int nextGem = 0, nextPlug = 0, nextBlock = 0;
    std::size_t guard = 0;
    for (Object* o : children) {
        if (auto* coin = o->GetComponent<Coin>(); coin && coin->Special > 0) {
            EXPECT_EQ(coin->SaveIndex, nextGem++);
        }
        if (auto* plug = o->GetComponent<Plug>()) {
            EXPECT_EQ(plug->SaveIndex, nextPlug++);
        }
        if (auto* block = o->GetComponent<DissolveBlock>()) {
            EXPECT_EQ(block->SaveIndex, nextBlock++);
        }
        if (auto* wall = o->GetComponent<BossWall>()) {
            EXPECT_EQ(wall->SaveIndex, nextBlock++);
        }
        // A boss guard may walk with the same component, but only Enemies/Guard cells were
        // recorded, so counting it would shift every later guard onto the wrong frame.
        if (auto* walker = o->GetComponent<AISimpleWalk>(); walker && !o->GetComponent<BossGuard>()) {
            // Stops the test before an extra walker reads past the end of the recorded frames.
            ASSERT_LT(guard, guardFrames.size());
            int frame = guardFrames[guard++];
            // Frames 0 to 5, 26 and 27 leave TurnAtWalls off, the others turn it on: frame 5 gives
            // a walker that does not turn, frame 6 one that does.
            EXPECT_EQ(!walker->TurnAtWalls, frame < 6 || frame == 26 || frame == 27) << "frame " << frame;
        }
    }
    // Catches the opposite case, a guard in the layout for which no walker was built.
    EXPECT_EQ(guard, guardFrames.size());

    std::vector<Gateway*> gateways = engine->FindObjectsOfType<Gateway>();
    EXPECT_EQ(static_cast<int>(gateways.size()), doors);
    int spawned = 0;
    for (Gateway* g : gateways) {
        // Both sides are compared as truth values, so a backward door must be mirrored and a
        // forward door must not be.
        EXPECT_EQ(g->Direction == DirectionEnum::Backwards, g->GetTransform().LocalScale().x == -1);
        spawned += g->occupied;
    }
    EXPECT_EQ(spawned, 1);
    EXPECT_NE(GameManager::Instance(*engine).Player.Get(), nullptr);
    EXPECT_FALSE(engine->GetLog().Contains("not found!"));
}

// The index counts from 0 and the level number from 1, so index 3 builds level 4.
INSTANTIATE_TEST_SUITE_P(World1, World1Levels, ::testing::Values(LevelCase{0, 1}, LevelCase{1, 2}, LevelCase{2, 3}, LevelCase{3, 4},
                                                          LevelCase{4, 5}, LevelCase{5, 6}, LevelCase{6, 7}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // text from PrintTo, with its spaces and brackets, would not do.
                             return "Level" + std::to_string(info.param.levelNumber);
                         });

TEST(World1Levels, TheBonusLevelBuildsWhenForced) {
    GlobalVariables::ResetToDefaults();
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 1;
    // Index 1 alone would build level 2, as in the table above; the forced number has to win over
    // it.
    GlobalVariables::ForceLevelNumber = 1002;
    GlobalVariables::IsBonus = true;
    auto engine = MakeEngine();
    engine->LoadScene("World1");
    Step(*engine, 4);
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    EXPECT_EQ(grid->LevelNumber, 1002);
    EXPECT_TRUE(engine->GetLog().Contains("Forcing level load of 1002"));
    EXPECT_GT(grid->TileMap->TileCount(), 0u);
    Gateway* spawner = nullptr;
    for (Gateway* g : engine->FindObjectsOfType<Gateway>())
        if (g->occupied) spawner = g;
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->IsBonus);
    // The forced number is static and would otherwise outlast this test in the same process.
    GlobalVariables::ResetToDefaults();
}

// The first hill of level 1 rises and falls in 45° slopes: holding right walks over it.
TEST(World1Levels, HoldingRightWalksOverTheFirstHill) {
    GlobalVariables::ResetToDefaults();
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 0;
    auto engine = MakeEngine();
    // The line sets MoveX to 1 and no later line sets it back, so right stays held for the rest of
    // the run.
    engine->Service<InputManager>().LoadReplay("30 0 MoveX 1\n");
    engine->LoadScene("World1");
    float highest = -100;
    CharacterBehavior* player = nullptr;
    for (int frame = 0; frame < 240; ++frame) {
        Step(*engine);
        // Fetched anew each frame, since it is null until the door has spawned the player.
        player = GameManager::Instance(*engine).Player.Get();
        if (player) highest = std::max(highest, player->GetTransform().Position().y);
    }
    ASSERT_NE(player, nullptr);
    // The distance alone would also be met by a player who passed through the hill, so the
    // greatest height is checked with it.
    EXPECT_GT(player->GetTransform().Position().x, 25.0f) << "past the foot of the hill's far side";
    EXPECT_GT(highest, -13.0f) << "over the hill's top, not through it";
}

}  // namespace
