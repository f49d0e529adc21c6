// Every level in assets/Levels, all worlds: its layout reads cleanly, names only templates
// that exist and fits the save arrays, and it builds in its world's scene from that layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_guard.h"
#include "enemies/bosses/boss_wall.h"
#include "game/game_manager.h"
#include "game/level/gateway.h"
#include "game/level/level_layout.h"
#include "game/level/picker_tile_map.h"
#include "content/scenes/world_scenes.h"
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

// Every layout file in assets/Levels, so a level added by anyone is checked without a new
// case: its world follows from its number (seven levels a world, bonus levels 1000 above).
struct LevelCase {
    // World number used to load the scene, so 1 loads "World1".
    int world;
    // Number from the file name. Values from 1000 up mark bonus levels and are checked differently
    // in the build test.
    int levelNumber;
};

// GoogleTest finds this by argument lookup and uses it in failure messages instead of dumping the
// struct's raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "world " << c.world << " level " << c.levelNumber; }

// Scans the source assets directly, so a new file becomes a case at the next run without a rebuild
// of any list.
std::vector<LevelCase> EveryLayout() {
    std::vector<LevelCase> cases;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DEZ_SOURCE_ASSETS) + "/Levels")) {
        const std::string name = entry.path().filename().string();
        // Other files in the folder are skipped. A name that passes must have digits right after
        // "level": std::stoi stops at the dot of ".json" but throws when it finds no number.
        if (!name.starts_with("level") || !name.ends_with(".json")) continue;
        const int number = std::stoi(name.substr(5));
        // The modulo drops the bonus offset before the division. Level 7 gives 6 / 7 + 1 = 1,
        // level 8 gives 7 / 7 + 1 = 2, and bonus level 1002 gives 1 / 7 + 1 = 1.
        cases.push_back({((number % 1000) - 1) / 7 + 1, number});
    }
    // Directory iteration has no guaranteed order; sorting keeps the order of the cases the same
    // on every machine.
    std::sort(cases.begin(), cases.end(), [](const LevelCase& a, const LevelCase& b) { return a.levelNumber < b.levelNumber; });
    return cases;
}

// The run state is static and outlives a test, so it is reset on both sides: no case starts from,
// or leaves behind, another level's settings.
class Levels : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override { GlobalVariables::ResetToDefaults(); }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
};

// The parameterised tests below only run for files the scan returns, so a scan that missed files
// would just run fewer cases. This test names levels that must be found.
TEST(LevelsFound, EveryWorldOneLevelAndTheBonusLevelIsAmongThem) {
    std::vector<int> numbers;
    for (const LevelCase& c : EveryLayout()) numbers.push_back(c.levelNumber);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 1002}) EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << n;
}

// The layout reads cleanly and names only templates that exist, in every layer; its
// save-indexed objects fit the level's save arrays.
TEST_P(Levels, LayoutReadsCleanlyNamesRealTemplatesAndFitsTheSaveArrays) {
    const LevelCase& c = GetParam();
    auto engine = MakeEngine();
    std::optional<std::string> text = engine->LoadTextAsset("Levels/level" + std::to_string(c.levelNumber));
    ASSERT_TRUE(text);
    LevelLayout::ReadResult layout = LevelLayout::Read(*text);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(layout.Problems.empty()) << layout.Problems.front();

    int specialGems = 0, plugs = 0, blocks = 0;
    // The counters run on across all four layers, so the limits below apply to the level's total
    // and not to each layer.
    for (const auto* layer : {&layout.Level.Details, &layout.Level.Objects, &layout.Level.Tiles, &layout.Level.Background})
        LevelLayout::ForEachCell(*layer, [&](int index, const PickerCell& cell) {
            if (cell.Prefab.empty()) return;
            EXPECT_TRUE(engine->HasTemplate(cell.Prefab)) << cell.Prefab << " at cell " << index;
            // Each comparison adds 0 or 1 to its counter.
            specialGems += cell.Prefab == "Items/SpecialGem";
            plugs += cell.Prefab == "Obstacles/Plug";
            blocks += cell.Prefab == "Obstacles/DissolveBlock" || cell.Prefab == "Obstacles/BossWall";
        });
    // Equality is allowed: with n objects the save indexes run from 0 to n - 1, which still fits
    // an array of n.
    EXPECT_LE(specialGems, LevelVariables::specialGemState.size());
    EXPECT_LE(plugs, LevelVariables::switchState.size());
    EXPECT_LE(blocks, LevelVariables::blockState.size());
}

// Built in its world's scene: objects in layout order with their save indexes, walkers set
// up by their frame, doors facing the way their cell says, and one door that spawns player one.
TEST_P(Levels, BuildFromTheirLayoutsInLayoutOrder) {
    const LevelCase& c = GetParam();
    // Runs before the engine is made and the scene loaded; if the level can't be selected, nothing
    // after it would test the right layout.
    ASSERT_TRUE(StartInLevel(c.world, c.levelNumber));
    auto engine = MakeEngine();
    engine->LoadScene("World" + std::to_string(c.world));
    Step(*engine, 4);

    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LevelNumber, c.levelNumber);
    EXPECT_GT(grid->TileMap->TileCount(), 0u);
    if (c.levelNumber >= 1000) {
        EXPECT_TRUE(engine->GetLog().Contains("Forcing level load of " + std::to_string(c.levelNumber)));
    }
    // The layout is read again, apart from the built scene, to give the expected values for
    // everything below.
    std::optional<std::string> text = engine->LoadTextAsset("Levels/level" + std::to_string(c.levelNumber));
    ASSERT_TRUE(text);
    LevelLayout::ReadResult layout = LevelLayout::Read(*text);

    // What the layout asks for, in running-index order.
    std::vector<int> guardFrames;
    // Unlike the layout test, only the Objects layer is counted here, because the children
    // compared below belong to the grid's Objects node.
    int specialGems = 0, plugs = 0, blocks = 0, doors = 0, placed = 0;
    LevelLayout::ForEachCell(layout.Level.Objects, [&](int, const PickerCell& cell) {
        if (cell.Prefab.empty()) return;
        ++placed;
        if (cell.Prefab == "Enemies/Guard") guardFrames.push_back(cell.Frame);
        specialGems += cell.Prefab == "Items/SpecialGem";
        plugs += cell.Prefab == "Obstacles/Plug";
        // Arena walls share the dissolving blocks' save indexes.
        blocks += cell.Prefab == "Obstacles/DissolveBlock" || cell.Prefab == "Obstacles/BossWall";
        doors += cell.Prefab.starts_with("Doors/");
    });
    const auto& children = grid->Objects->Children();
    int fromObjectLayer = 0;
    // A template path with a slash, such as "Enemies/Guard", marks a child made from a foldered
    // template. The check is only a lower bound, so further children of that kind don't fail it.
    for (Object* o : children) fromObjectLayer += o->TemplatePath().find("/") != std::string::npos;
    EXPECT_GE(fromObjectLayer, placed);

    EXPECT_EQ(LevelVariables::specialGemCount, specialGems);
    EXPECT_EQ(LevelVariables::switchCount, plugs);
    EXPECT_EQ(LevelVariables::blockCount, blocks);
    // The next expected index of each kind. The children are walked in order, so an object built
    // out of turn or an index given twice fails at the first child that differs.
    int nextGem = 0, nextPlug = 0, nextBlock = 0;
    std::size_t guard = 0;
    for (Object* o : children) {
        // Coins whose Special is 0 take no save index and must not advance the counter.
        if (auto* coin = o->GetComponent<Coin>(); coin && coin->Special > 0) {
            EXPECT_EQ(coin->SaveIndex, nextGem++);
        }
        if (auto* plug = o->GetComponent<Plug>()) {
            EXPECT_EQ(plug->SaveIndex, nextPlug++);
        }
        if (auto* block = o->GetComponent<DissolveBlock>()) {
            EXPECT_EQ(block->SaveIndex, nextBlock++);
        }
        // Uses the same counter as the dissolving blocks: a block, a wall and another block must
        // hold 0, 1 and 2.
        if (auto* wall = o->GetComponent<BossWall>()) {
            EXPECT_EQ(wall->SaveIndex, nextBlock++);
        }
        // Other templates may carry the same walking component; only guards have a frame recorded
        // in guardFrames.
        if (auto* walker = o->GetComponent<AISimpleWalk>(); walker && o->TemplatePath() == "Enemies/Guard") {
            // Stops the test before the lookup below could read past the end of the recorded
            // frames.
            ASSERT_LT(guard, guardFrames.size());
            int frame = guardFrames[guard++];
            // Frames 0 to 5, 26 and 27 must give a guard that doesn't turn at walls; every other
            // frame one that does. Frame 5 expects TurnAtWalls false, frame 6 true.
            EXPECT_EQ(!walker->TurnAtWalls, frame < 6 || frame == 26 || frame == 27) << "frame " << frame;
        }
    }
    // Catches guards that the layout asks for but that were not built.
    EXPECT_EQ(guard, guardFrames.size());

    std::vector<Gateway*> gateways = engine->FindObjectsOfType<Gateway>();
    EXPECT_EQ(static_cast<int>(gateways.size()), doors);
    int spawned = 0;
    for (Gateway* g : gateways) {
        // Holds in both directions: a backwards door is mirrored by an x scale of -1, and no other
        // door may be.
        EXPECT_EQ(g->Direction == DirectionEnum::Backwards, g->GetTransform().LocalScale().x == -1);
        // Counts the occupied doors; with none, or with two, the check for exactly one below
        // fails.
        spawned += g->occupied;
        if (g->occupied) {
            EXPECT_EQ(g->IsBonus, c.levelNumber >= 1000) << "a bonus level starts at its arrival door";
        }
    }
    EXPECT_EQ(spawned, 1);
    EXPECT_NE(GameManager::Instance(*engine).Player.Get(), nullptr);
    EXPECT_FALSE(engine->GetLog().Contains("not found!"));
}

// The names are built from the level number alone, which keeps them to the letters and digits
// GoogleTest accepts. They must be unique, so no two files may yield the same number.
INSTANTIATE_TEST_SUITE_P(EveryLayout, Levels, ::testing::ValuesIn(EveryLayout()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.levelNumber);
                         });

// The first hill of level 1 rises and falls in 45° slopes: holding right walks over it.
TEST(World1Levels, HoldingRightWalksOverTheFirstHill) {
    GlobalVariables::ResetToDefaults();
    // WorldIndex counts from 1 but LevelIndex from 0, so this pair is world 1, level 1. Both must
    // be set before the scene loads.
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 0;
    auto engine = MakeEngine();
    engine->Service<InputManager>().LoadReplay("30 0 MoveX 1\n");
    engine->LoadScene("World1");
    float highest = -100;
    CharacterBehavior* player = nullptr;
    for (int frame = 0; frame < 240; ++frame) {
        Step(*engine);
        // Fetched again in each frame, since the player may not exist in the first ones; those
        // frames add nothing to the height.
        player = GameManager::Instance(*engine).Player.Get();
        if (player) highest = std::max(highest, player->GetTransform().Position().y);
    }
    ASSERT_NE(player, nullptr);
    // Both checks are needed: distance alone would also pass for a player who went through the
    // hill, height alone for one who stopped on top.
    EXPECT_GT(player->GetTransform().Position().x, 25.0f) << "past the foot of the hill's far side";
    EXPECT_GT(highest, -13.0f) << "over the hill's top, not through it";
}

}  // namespace
