// The falling trap, drips and the dissolving block on their own stage: the floor probe, the
// sight ray, the shake, the fall and its one impact; the drip's cycle and splash (and the
// contacts it ignores before its first fall); the block's three rays and its timing.
#include <gtest/gtest.h>

#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/traps/dissolve_block.h"
#include "level_objects/traps/drip.h"
#include "level_objects/traps/fall_on_sight.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

constexpr float FloorTop = -1;  // the arena's floor

class FallingTrapTest : public ::testing::Test {
protected:
    FallOnSight& Hang(Vec2 at) { return *arena.Place("Obstacles/Stalactite", at).GetComponent<FallOnSight>(); }
    void Player(float x, float y = 0) { arena.one->GetTransform().SetPosition({x, y, 0}); }

    LevelObjectArena arena;
    // Declared after arena because it is built from the arena's engine, and members are
    // constructed in declaration order.
    TraceRecorder trace{*arena.engine};
};

TEST_F(FallingTrapTest, MeasuresItsFloorAfterAnEighthOfASecond) {
    Player(-50);
    FallOnSight& low = Hang({5, 8});
    FallOnSight& high = Hang({10, 30});  // no floor within 22 units below
    // An eighth of a second is 7.5 steps, so the probe falls due on the eighth step after the
    // scene start, the ninth in all. These 8 steps stop one short of it.
    Step(*arena.engine, 8);  // its scene start in the first
    EXPECT_FALSE(low.canUpdate);
    EXPECT_EQ(low.distance, 10) << "the placed length until then";
    Step(*arena.engine, 1);
    EXPECT_TRUE(low.canUpdate);
    // The trap hangs at y 8 and the floor is at -1, so the probe measures 9 in place of the placed
    // 10.
    EXPECT_NEAR(low.distance, 8 - FloorTop, 1e-4f);
    EXPECT_TRUE(high.canUpdate);
    // The floor is 31 units below this trap, out of the probe's reach. It keeps its placed length
    // of 10 but is still allowed to update.
    EXPECT_EQ(high.distance, 10);
}

TEST_F(FallingTrapTest, SeesThePlayerOneUnitBesideItOnThePlayersSide) {
    Player(0);  // 5 to the left: the ray runs down at x = 4
    FallOnSight& trap = Hang({5, 6});
    // Well past the ninth step, when the floor is measured, so the trap is still waiting because
    // the ray misses the player and not because it is not ready.
    Step(*arena.engine, 30);
    EXPECT_EQ(trap.stage, FallOnSight::Stage::Waiting);
    Player(4);
    Step(*arena.engine);
    EXPECT_EQ(trap.stage, FallOnSight::Stage::Shaking);

    FallOnSight& right = Hang({-20, 6});
    // Moved away before the next step, so the second trap measures its floor with nobody under it.
    Player(-40);
    Step(*arena.engine, 30);
    Player(-19);  // to the right: the ray runs at x = -19
    Step(*arena.engine);
    EXPECT_EQ(right.stage, FallOnSight::Stage::Shaking);
}

TEST_F(FallingTrapTest, ShakesLeftAndRightWhileSinkingThenFallsAndBreaksOnce) {
    Player(-50);
    FallOnSight& trap = Hang({5, 6});
    Step(*arena.engine, 10);
    Player(4);
    Step(*arena.engine);
    ASSERT_EQ(trap.stage, FallOnSight::Stage::Shaking);
    // Taken after the step that started the shake, so the sinking counts from here: 0.0125 a step,
    // or 0.05 after the four steps below.
    const float y = trap.GetTransform().Position().y;
    // The shake runs to its end without the player in sight, and the falling trap then meets the
    // floor and not the player.
    Player(-50);
    for (int i = 1; i <= 4; ++i) {
        Step(*arena.engine);
        const Vec3 p = trap.GetTransform().Position();
        EXPECT_NEAR(p.x, i % 2 ? 4.9f : 5.1f, 1e-5f) << "step " << i;
        EXPECT_NEAR(p.y, y - 0.0125f * static_cast<float>(i), 1e-4f);
    }
    // With the four steps above this makes 22, one more than the 21 steps that 0.35 s takes.
    Step(*arena.engine, 18);
    EXPECT_EQ(trap.stage, FallOnSight::Stage::Falling) << "0.35 s of shaking";
    // The reference turns empty once the trap is destroyed, so the loop can test it. The trap
    // itself must not be touched after that.
    Ref<Object> object = &trap.GetObject();
    for (int i = 0; i < 200 && object; ++i) Step(*arena.engine);
    EXPECT_FALSE(object) << "it breaks on the floor";
    EXPECT_EQ(arena.Count("FX/RockDust"), 1);
}

TEST_F(FallingTrapTest, ASecondContactMakesNoSecondImpact) {
    Player(-50);
    FallOnSight& trap = Hang({5, 6});
    // Keeps the trap alive after it lands, so that further contacts can be sent to it.
    trap.DieOnImpact = false;
    Step(*arena.engine, 10);
    Player(4);
    Step(*arena.engine);
    Player(-50);
    for (int i = 0; i < 300 && !trap.Landed(); ++i) Step(*arena.engine);
    ASSERT_TRUE(trap.Landed());
    EXPECT_EQ(arena.Count("FX/RockDust"), 1);
    const float y = trap.GetTransform().Position().y;
    Step(*arena.engine, 10);
    EXPECT_NEAR(trap.GetTransform().Position().y, y, 1e-3f) << "stopped";
    auto* box = arena.one->GetComponent<BoxCollider2D>();
    Object& other = arena.engine->CreateObject("Rock");
    auto& rockBox = other.AddComponent<BoxCollider2D>();
    // The handler is called directly, first with a plain collider and then with player one's, so
    // the check needs no real overlap.
    trap.OnTriggerEnter2D(rockBox);
    trap.OnTriggerEnter2D(*box);
    Step(*arena.engine, 2);
    EXPECT_EQ(arena.Count("FX/RockDust"), 1) << "the first one still plays, no second";
    // The dust count shows what exists at this moment. The trace covers the whole run, so a second
    // landing would show there even if its dust had gone.
    int lands = 0;
    for (const std::string& line : trace.Lines()) lands += line.find("lands") != std::string::npos;
    EXPECT_EQ(lands, 1);
}

TEST_F(FallingTrapTest, FallsThroughPlayerOneUnlessItStopsOnThePlayer) {
    for (bool stopOnPlayer : {false, true}) {
        // Each case gets a stage of its own, so the trap and the health left by the first cannot
        // affect the second.
        LevelObjectArena stage;
        stage.one->Health = 50;
        // Half a unit right of player one at x 0, so the sight ray runs at x -0.5 and the trap
        // falls onto the player.
        auto& trap = *stage.Place("Obstacles/Stalactite", {0.5f, 6}).GetComponent<FallOnSight>();
        trap.StopFallOnPlayer = stopOnPlayer;
        trap.DieOnImpact = false;
        for (int i = 0; i < 300 && !trap.Landed(); ++i) Step(*stage.engine);
        ASSERT_TRUE(trap.Landed());
        const float y = trap.GetTransform().Position().y;
        if (stopOnPlayer) EXPECT_GT(y, 0.5f) << "stopped on the player's head";
        else EXPECT_LT(y, 0) << "on the floor";
    }
}

class DripTest : public ::testing::Test {
protected:
    Drip& Place(Vec2 at) { return *arena.Place("Obstacles/Drip", at).GetComponent<Drip>(); }
    // Looks the splash up by its object name and gives null while there is none, which is how the
    // tests tell when it appears and goes.
    Object* Splash() { return arena.engine->Find("waterSplash"); }

    LevelObjectArena arena{1};
};

TEST_F(DripTest, FallsSplashesAndComesBackForEver) {
    arena.one->GetTransform().SetPosition({-50, 0, 0});
    Drip& drip = Place({0, 6});
    Step(*arena.engine);
    EXPECT_EQ(drip.GetObject().Name(), "Drip");
    // The drop hangs half a unit above where it was placed: 6 becomes 6.5 here, and 3 becomes 3.5
    // in the splash test.
    EXPECT_NEAR(drip.orgPosition.y, 6.5f, 1e-5f);
    int splashes = 0, firstFall = -1;
    bool hadSplash = false;
    for (int frame = 1; frame < 60 * 30; ++frame) {
        Step(*arena.engine);
        // Neither waiting nor resetting means that the drop is falling.
        if (firstFall < 0 && !drip.waiting && !drip.resetting) firstFall = frame;
        Object* splash = Splash();
        // A splash stays for many steps, so it is counted on the step where it first shows.
        if (splash && !hadSplash) {
            ++splashes;
            EXPECT_EQ(splash->Layer(), Layers::Splash);
            EXPECT_EQ(splash->GetComponent<SpriteRenderer>()->SortingLayerName(), "Between");
            EXPECT_NEAR(splash->GetTransform().Position().y, drip.GetTransform().Position().y + 0.75f, 1e-3f);
        }
        hadSplash = splash != nullptr;
    }
    // The first fall comes after 35 steps and a wait of 2 to 6 s, so between steps 155 and 395,
    // with one step of tolerance. If the drop never fell, -1 would fail here.
    EXPECT_GE(firstFall, 35 + 120 - 1);
    EXPECT_LE(firstFall, 35 + 360 + 1);
    EXPECT_GE(splashes, 3) << "a cycle takes 2.6 to 6.6 s";
}

TEST_F(DripTest, ASplashLastsUntilTheDropIsBackUp) {
    Drip& drip = Place({30, 3});
    // Ten seconds is longer than the longest cycle of 6.6 s, so running out of steps means that no
    // splash came.
    for (int i = 0; i < 600 && !Splash(); ++i) Step(*arena.engine);
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(drip.resetting);
    EXPECT_EQ(drip.drenderer->GetMaterialColor().a, 0) << "the drop is out of sight";
    // The splash lasts about 35 steps, the time the drop needs to return: it is still there after
    // 34 and gone after 36.
    Step(*arena.engine, 34);
    EXPECT_NE(Splash(), nullptr);
    Step(*arena.engine, 2);
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_NEAR(drip.GetTransform().Position().y, 3.5f, 1e-4f);
    EXPECT_TRUE(drip.waiting);
}

TEST_F(DripTest, IgnoresWhatItTouchesBeforeItsFirstFall) {
    Drip& drip = Place({0, 6});
    Object& ceiling = arena.engine->CreateObject("Ceiling");
    auto& box = ceiling.AddComponent<BoxCollider2D>();
    drip.OnTriggerEnter2D(box);
    Step(*arena.engine, 60);
    // The earliest fall is around step 155, so at step 60 the drop still hangs and this contact
    // must be ignored like the one before the first step.
    drip.OnTriggerEnter2D(box);
    Step(*arena.engine);
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_TRUE(drip.waiting) << "one cycle, hanging";
}

TEST_F(DripTest, InWorldNineTheDropAndItsSplashAreGreen) {
    LevelObjectArena toxic(9);
    auto& drip = *toxic.Place("Obstacles/Drip", {30, 3}).GetComponent<Drip>();
    for (int i = 0; i < 600 && !toxic.engine->Find("waterSplash"); ++i) Step(*toxic.engine);
    Object* splash = toxic.engine->Find("waterSplash");
    ASSERT_NE(splash, nullptr);
    const Color green{0, 1, 0, 1};
    EXPECT_EQ(splash->GetComponent<SpriteRenderer>()->GetColor(), green);
    EXPECT_EQ(drip.drenderer->GetColor(), green);
}

class DissolveBlockTest : public ::testing::Test {
protected:
    DissolveBlock& Place(Vec2 at) {
        auto& block = *arena.Place("Obstacles/DissolveBlock", at).GetComponent<DissolveBlock>();
        // The slot of LevelVariables::blockState that this block sets once it is gone.
        block.SaveIndex = 3;
        return block;
    }
    void Player(float x, float y) { arena.one->GetTransform().SetPosition({x, y, 0}); }

    LevelObjectArena arena;
};

TEST_F(DissolveBlockTest, StaysSolidTwoThirdsOfASecondAndIsGoneAtOnePointOneSixSeven) {
    Player(-50, 0);
    DissolveBlock& block = Place({20, 5});
    Step(*arena.engine, 5);
    EXPECT_FALSE(block.Dissolving());
    Player(20, 7);  // standing on it
    Step(*arena.engine);
    ASSERT_TRUE(block.Dissolving());
    auto* box = block.GetComponent<BoxCollider2D>();
    // Two thirds of a second is 40 steps. The collider is still on after 39 and off after 41.
    Step(*arena.engine, 39);
    EXPECT_TRUE(box->Enabled());
    Step(*arena.engine, 2);
    EXPECT_FALSE(box->Enabled()) << "the player falls through";
    EXPECT_TRUE(block.GetComponent<SpriteRenderer>()->Enabled());
    // The saved state changes when the block has gone completely, not when it stops carrying the
    // player.
    EXPECT_FALSE(LevelVariables::blockState[3]);
    // This brings the count to 70 steps, or 1.167 s, with the sprite still showing. Two steps
    // later the sprite is off, the component is disabled and the state is saved.
    Step(*arena.engine, 29);
    EXPECT_TRUE(block.GetComponent<SpriteRenderer>()->Enabled());
    Step(*arena.engine, 2);
    EXPECT_FALSE(block.GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_FALSE(block.Enabled());
    EXPECT_TRUE(LevelVariables::blockState[3]);
}

struct RayCase {
    const char* name;
    Vec2 player;  // relative to the block's centre
    bool triggers;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class DissolveBlockRayTest : public DissolveBlockTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(DissolveBlockRayTest, ThreeRaysUpFindThePlayer) {
    const RayCase& c = GetParam();
    Player(-50, 0);
    DissolveBlock& block = Place({20, 5});
    Step(*arena.engine, 2);
    Player(20 + c.player.x, 5 + c.player.y);
    Step(*arena.engine, 2);
    EXPECT_EQ(block.Dissolving(), c.triggers);
}

INSTANTIATE_TEST_SUITE_P(Places, DissolveBlockRayTest,
                         ::testing::Values(RayCase{"OnTop", {0, 2}, true}, RayCase{"OneUnitLeft", {-1, 2}, true},
                                           RayCase{"OneAndAHalfRight", {1.4f, 2}, true},
                                           RayCase{"TwoBeside", {2.6f, 2}, false},
                                           RayCase{"TwoAboveTheTop", {0, 4.2f}, false}),
                         [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

}  // namespace
