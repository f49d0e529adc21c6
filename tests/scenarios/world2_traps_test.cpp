// World 2's third level, where every machine and trap stands on the road, played through
// by its keyboard replay: three plugs switch off a masher, a laser and a turret while the
// camera shows each; an unpowered masher slams behind the player, the turret fires first,
// the coils fire, the stalactite shakes, falls and lands, the drips splash and the bridge of
// dissolving blocks crumbles and is saved when the forward door is taken. Then a dissolving
// block brought back by a death before any door.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/scenes/world_scenes.h"
#include "game/game_manager.h"
#include "game/level/gateway.h"
#include "game/level/level_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/traps/dissolve_block.h"
#include "platform/input/input_manager.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::CellX;
using testing_support::CellY;
using testing_support::Grid;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

std::string ReadReplay(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/replays/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class World2TrapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }

    // The frame of the first trace line containing `what` at or after `from`, or -1.
    int Find(const TraceRecorder& trace, const std::string& what, int from = 0) {
        for (const std::string& line : trace.Lines()) {
            const int frame = std::stoi(line);
            if (frame >= from && line.find(what) != std::string::npos) return frame;
        }
        return -1;
    }
};

TEST_F(World2TrapsTest, TheReplayPassesEveryMachineAndTrapToTheForwardDoor) {
    ASSERT_TRUE(StartInLevel(2, 10));
    auto engine = MakeEngine();
    TraceRecorder trace(*engine);
    const std::string replay = ReadReplay("world2_level10.txt");
    ASSERT_FALSE(replay.empty());
    ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(replay, "world2_level10.txt"));
    engine->LoadScene("World2");
    Step(*engine, 4);
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LevelNumber, 10);

    bool taken = false, splashed = false;
    for (int frame = 0; frame < 60 * 40 && !taken; ++frame) {
        Step(*engine);
        splashed |= engine->Find("waterSplash") != nullptr;
        for (Gateway* g : engine->FindObjectsOfType<Gateway>())
            if (g->transporting && g->Direction == DirectionEnum::Forwards) taken = true;
    }
    ASSERT_TRUE(taken) << trace.Text();
    EXPECT_EQ(Find(trace, "player_death"), -1) << "the road can be walked";

    // A plug for each of the three machines: off, the camera there and back.
    for (auto [plug, name] : {std::pair{"Plug pulled: 0", "Masher"}, std::pair{"Plug pulled: 1", "Laser"},
                              std::pair{"Plug pulled: 2", "Turret"}}) {
        const std::string machine = std::string(name) + " " + name;  // kind and object name
        const int pulled = Find(trace, plug);
        ASSERT_GE(pulled, 0) << plug;
        const int off = Find(trace, machine + " switched off", pulled);
        EXPECT_EQ(off, pulled + 90) << machine;
        const int pan = Find(trace, std::string("Camera pans to ") + name, off);
        EXPECT_EQ(pan, off + 1) << machine;
        EXPECT_GT(Find(trace, std::string("Camera back to player one from ") + name, pan), pan) << machine;
    }
    // Each one's cycle.
    EXPECT_LT(Find(trace, "Laser Laser fires"), Find(trace, "Laser Laser is off"));
    EXPECT_GE(Find(trace, "Turret Turret sights a target"), 0);
    EXPECT_GE(Find(trace, "Turret Turret shoots 1"), 0) << "before its plug's switch-off lands";
    EXPECT_LT(Find(trace, "Masher Masher boots", Find(trace, "Plug pulled: 2")), Find(trace, "Masher Masher slams"));
    EXPECT_GE(Find(trace, "found its partner, 5 arcs"), 0);
    EXPECT_GE(Find(trace, "Electro-coil ElectroCoil fires"), 0);
    const int shakes = Find(trace, "Stalactite shakes");
    ASSERT_GE(shakes, 0);
    EXPECT_LT(shakes, Find(trace, "Stalactite falls"));
    EXPECT_LT(Find(trace, "Stalactite falls"), Find(trace, "Stalactite lands"));
    EXPECT_TRUE(splashed) << "the drips fall and splash";
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(Find(trace, "Dissolving block " + std::to_string(i) + " starts"), 0) << i;

    // The bridge the player crossed is in the level's save.
    std::string save;
    for (int i = 0; i < 120 && save.empty(); ++i) {
        Step(*engine);
        save = Files::Of(*engine).ReadAllText("/savedlevel0_2_2.json").value_or("");
    }
    EXPECT_NE(save.find("true"), std::string::npos) << save;
}

// A block over a floor, the player arriving beside it.
std::string BlockLevel() {
    return "[Tiles]\nkey # frame=0\n" + Grid(20, {{30, std::string(20, '#')}, {31, std::string(20, '#')}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
           "key x prefab=Obstacles/DissolveBlock\n" +
           Grid(20, {{28, "........x..........."}, {29, "..<..............>.."}});
}

class DissolveBlockSaveTest : public World2TrapsTest {
protected:
    DissolveBlock* Block() { return engine->FindObjectOfType<DissolveBlock>(); }
    int Loads(const char* scene) {
        int n = 0;
        for (const std::string& line : trace->Lines()) n += line.ends_with(std::string("event scene ") + scene);
        return n;
    }
    void Dissolve() {
        Step(*engine, 60);
        GameManager::Instance(*engine).Player->GetTransform().SetPosition({CellX(8), CellY(27), 0});
        Step(*engine, 2);
        ASSERT_TRUE(Block() && Block()->Dissolving());
        Step(*engine, 75);
        ASSERT_TRUE(LevelVariables::blockState[Block()->SaveIndex]);
    }
    void WaitForLoad(const char* scene, int before) {
        for (int i = 0; i < 400 && Loads(scene) == before; ++i) Step(*engine);
        ASSERT_GT(Loads(scene), before);
        Step(*engine, 4);
    }

    std::unique_ptr<Engine> engine = MakeEngine();
    std::unique_ptr<TraceRecorder> trace = std::make_unique<TraceRecorder>(*engine);
};

TEST_F(DissolveBlockSaveTest, ADeathBeforeADoorBringsTheBlockBack) {
    ASSERT_TRUE(testing_support::LoadInlineLevel(*engine, BlockLevel()));
    Dissolve();
    const int loads = Loads("World1");
    LevelManager::Instance()->KillPlayer();
    WaitForLoad("World1", loads);
    ASSERT_NE(Block(), nullptr);
    EXPECT_TRUE(Block()->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(Block()->Dissolving());
    EXPECT_FALSE(LevelVariables::blockState[Block()->SaveIndex]);
}

}  // namespace
