// The swamp's own volumes in a real World 7 scene, met as a player meets them: Dez runs off
// the road into a pit of quicksand, wades and hops in it at half his speeds and climbs out
// to full speed again; a pool of poison water is drawn over all of its ten cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/volumes/give_partial_damage_to_player.h"
#include "level_objects/volumes/quicksand.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::CellX;
using testing_support::CellY;
using testing_support::Grid;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// The road at row 28, a pit one cell deep in its columns 14 to 17 with the sand placed in
// the air over it, and a pool of poison water further on.
constexpr int Road = 28, PitLeft = 14, PitRight = 17, PoolColumn = 32;

constexpr int Width = 50;

std::string SwampLevel() {
    std::string road(Width, '='), under(Width, '#'), onRoad(Width, '.');
    for (int c = PitLeft; c <= PitRight; ++c) road[c] = '.';
    onRoad[PitLeft] = 'Q';  // in the air over the pit: the sand fills the cell under it
    onRoad[2] = '<';
    onRoad[PoolColumn] = '~';
    onRoad[Width - 2] = '>';
    return "[Tiles]\nkey # frame=0\nkey = frame=1\n" +
           Grid(Width, {{Road, road}, {Road + 1, under}, {Road + 2, under}, {Road + 3, under}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
           "key Q prefab=Environment/Quicksand\nkey ~ prefab=Environment/PoisonWater\n" +
           Grid(Width, {{Road - 1, onRoad}});
}

class SwampVolumes : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        ASSERT_TRUE(testing_support::LoadInlineLevel(*engine, SwampLevel(), 7));
        one = GameManager::Instance(*engine).Player.Get();
        ASSERT_NE(one, nullptr);
        Step(*engine, 90);  // out of the door
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
    void Hold(const char* key, bool down) { engine->Service<InputManager>().SimulateKey(key, down); }
    void Jump() {
        Hold("Space", true);
        Step(*engine, 8);
        Hold("Space", false);
        Step(*engine, 4);
    }
    Vec2 At() { return one->GetTransform().Position().xy(); }
    Vec2 Limits() { return one->Controller()->Parameters().MaxVelocity; }
    // Run speed over half a second on the ground.
    float RunSpeed() {
        const float x0 = At().x;
        Step(*engine, 30);
        return (At().x - x0) * 2;
    }

    std::unique_ptr<Engine> engine;
    CharacterBehavior* one = nullptr;
};

TEST_F(SwampVolumes, QuicksandSlowsAPlayerWhoSinksInUntilHeJumpsOut) {
    const float onRoadY = At().y;
    const Vec2 top = one->TopSpeed();
    Hold("D", true);
    Step(*engine, 10);
    const float onRoad = RunSpeed();
    EXPECT_NEAR(onRoad, top.x, 0.5f) << "full speed on the road";

    // Off the edge into the pit: caught on the way down, at half the run and half the jump.
    for (int frame = 0; frame < 120 && At().x < CellX(PitLeft); ++frame) Step(*engine);
    Step(*engine, 40);
    ASSERT_LT(At().y, onRoadY - 1.5f) << "in the pit";
    EXPECT_EQ(Limits(), top * 0.5f);
    EXPECT_LT(top.y * 0.5f, top.x) << "the halves bind: the record's own limits lie far above";
    Hold("D", false);
    Hold("A", true);  // back across the pit's floor, away from its right wall
    Step(*engine, 12);
    const float inSand = std::fabs(RunSpeed());
    EXPECT_NEAR(inSand, onRoad / 2, 0.5f) << "wading at half speed";
    Hold("A", false);

    // One hop stays in the sand: half the take-off speed lifts him a quarter of the height.
    const float pitFloor = At().y;
    float highest = pitFloor;
    Hold("Space", true);
    for (int frame = 0; frame < 40; ++frame) {
        Step(*engine);
        highest = std::max(highest, At().y);
    }
    Hold("Space", false);
    Step(*engine, 20);
    EXPECT_LT(highest - pitFloor, 1.2f);
    EXPECT_EQ(Limits(), top * 0.5f) << "still in the sand";

    // Hopping again and again while pushing right gets him out onto the far bank.
    Hold("D", true);
    for (int i = 0; i < 6 && At().x < CellX(PitRight + 1); ++i) Jump();
    Step(*engine, 90);
    EXPECT_GT(At().x, CellX(PitRight) + 1) << "on the far bank";
    EXPECT_NEAR(At().y, onRoadY, 0.1f) << "standing on the road";
    EXPECT_EQ(Limits(), one->Controller()->OriginalParameters().MaxVelocity);
    EXPECT_NEAR(RunSpeed(), onRoad, 0.5f) << "full speed again";
    Hold("D", false);
}

TEST_F(SwampVolumes, AJumpOverTheQuicksandDoesNotCatchThePlayer) {
    Hold("D", true);
    for (int frame = 0; frame < 120 && At().x < CellX(PitLeft - 3); ++frame) Step(*engine);
    Jump();
    Step(*engine, 60);
    Hold("D", false);
    EXPECT_GT(At().x, CellX(PitRight + 1));
    EXPECT_EQ(Limits(), one->Controller()->OriginalParameters().MaxVelocity);
}

TEST_F(SwampVolumes, PoisonWaterIsDrawnOverItsWholeWidth) {
    auto pools = engine->FindObjectsOfType<GivePartialDamageToPlayer>();
    ASSERT_EQ(pools.size(), 1u);
    Object& pool = pools[0]->GetObject();
    const Rect box = pool.GetComponent<BoxCollider2D>()->Bounds();
    EXPECT_FLOAT_EQ(box.width, 20) << "ten cells";
    std::vector<Rect> drawn;
    for (SpriteRenderer* r : pool.GetComponentsInChildren<SpriteRenderer>()) drawn.push_back(r->WorldBounds());
    // Every point along the water's top half-unit and its bottom lies under a drawn sprite.
    for (float y : {box.y + 0.25f, box.yMax() - 1.0f}) {
        for (float x = box.x + 0.1f; x < box.xMax(); x += 0.5f) {
            bool covered = std::any_of(drawn.begin(), drawn.end(), [&](const Rect& r) { return r.Contains({x, y}); });
            EXPECT_TRUE(covered) << "nothing drawn at (" << x << ", " << y << ")";
        }
    }
    for (const Rect& r : drawn) {
        EXPECT_GE(r.x, box.x - 0.01f);
        EXPECT_LE(r.xMax(), box.xMax() + 0.01f) << "no water drawn outside the pool";
    }
}

}  // namespace
