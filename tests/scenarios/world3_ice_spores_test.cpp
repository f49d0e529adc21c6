// Ice spores in a real World 3 scene, met as a player meets them: Dez runs along the road
// through the spores hanging over it, each one that clings slows his run by a unit, and the
// pool further on bursts them and gives him his full run back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/volumes/ice_flower_spore.h"
#include "platform/input/input_manager.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::CellX;
using testing_support::Grid;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The road at row 28; the spores hang just over it from column 6 on, and a pool fills a pit
// two cells deep in columns 22 to 27, its surface level with the road.
constexpr int Road = 28, FirstSpore = 6, PoolLeft = 22, PoolRight = 27, Width = 60;

std::string IceLevel(int spores) {
    std::string road(Width, '='), under(Width, '#'), pit(Width, '#'), onRoad(Width, '.');
    for (int c = PoolLeft; c <= PoolRight; ++c) road[c] = pit[c] = '.';
    for (int i = 0; i < spores; ++i) onRoad[FirstSpore + i] = 'o';
    onRoad[2] = '<';
    onRoad[PoolLeft] = '~';  // the water's top-left cell: three rows down from here
    onRoad[Width - 2] = '>';
    return "[Tiles]\nkey # frame=0\nkey = frame=1\n" +
           Grid(Width, {{Road, road}, {Road + 1, pit}, {Road + 2, under}, {Road + 3, under}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
           "key o prefab=Environment/IceFlowerSpore\nkey ~ prefab=Environment/Water\n" +
           Grid(Width, {{Road - 1, onRoad}});
}

struct Case {
    const char* name;
    int spores;
    bool throughThePool;  // measured on the far side of the pool, else before it
    float runLost;        // units per second off the run of 16
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class IceSporesOnTheRoad : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        ASSERT_TRUE(testing_support::LoadInlineLevel(*engine, IceLevel(GetParam().spores), 3));
        one = GameManager::Instance(*engine).Player.Get();
        ASSERT_NE(one, nullptr);
        Step(*engine, 90);  // out of the door
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
    void Hold(const char* key, bool down) { engine->Service<InputManager>().SimulateKey(key, down); }
    float X() { return one->GetTransform().Position().x; }
    void RunTo(float x) {
        for (int frame = 0; frame < 300 && X() < x; ++frame) Step(*engine);
    }
    float RunSpeed() {
        const float x0 = X();
        Step(*engine, 30);
        return (X() - x0) * 2;
    }

    std::unique_ptr<Engine> engine;
    CharacterBehavior* one = nullptr;
};

TEST_P(IceSporesOnTheRoad, EachClingingSporeSlowsTheRunUntilWaterBurstsIt) {
    const Case& c = GetParam();
    const float fullRun = one->TopSpeed().x;
    Hold("D", true);
    RunTo(CellX(FirstSpore + 4));
    if (c.throughThePool) {
        // In and out again: swim up along the far wall and jump out onto the bank.
        RunTo(CellX(PoolLeft + 1));
        Hold("Space", true);
        RunTo(CellX(PoolRight + 3));
        Hold("Space", false);
        Step(*engine, 40);
        ASSERT_GT(X(), CellX(PoolRight + 2)) << "out of the pool";
        EXPECT_FALSE(one->BehaviorState.Swimming);
    }
    Step(*engine, 10);
    EXPECT_NEAR(RunSpeed(), fullRun - c.runLost, 0.3f);
    Hold("D", false);
    int clinging = 0;
    for (IceFlowerSpore* spore : engine->FindObjectsOfType<IceFlowerSpore>())
        clinging += spore->GetObject().Parent() == &one->GetObject();
    EXPECT_EQ(clinging, c.throughThePool ? 0 : c.spores);
    EXPECT_EQ(one->Permissions.MeleeAttackEnabled, clinging == 0);
}

INSTANTIATE_TEST_SUITE_P(Spores, IceSporesOnTheRoad,
                         ::testing::Values(Case{"NoSpores", 0, false, 0}, Case{"OneSpore", 1, false, 1},
                                           Case{"TwoSpores", 2, false, 2},
                                           Case{"TwoSporesBurstInThePool", 2, true, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
