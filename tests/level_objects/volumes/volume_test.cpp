// Water, quicksand, spores, ice buds, waterfalls, ladders and teleporters on their real
// templates, with player one walking, jumping and sinking through them.
#include <gtest/gtest.h>

#include <vector>

#include "game/run/global_variables.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/volumes/flower_spore.h"
#include "level_objects/volumes/ice_flower_spore.h"
#include "level_objects/volumes/ladder.h"
#include "level_objects/volumes/quicksand.h"
#include "level_objects/volumes/teleporter.h"
#include "level_objects/volumes/underwater.h"
#include "platform/render/pixel_burst.h"
#include "player/controller/brisk_controller.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;

namespace {

// The limits in force now, which quicksand and ice spores lower. OriginalParameters keeps the
// values that they are put back to.
Vec2 Limits(CharacterBehavior& c) { return c.Controller()->Parameters().MaxVelocity; }

class WaterTest : public ::testing::Test {
protected:
    LevelObjectArena arena;
    // Six cells wide and three deep, centred on (5, -2) as the level builder shifts it from
    // its top-left cell at the origin: it spans x -1..11, y -5..1.
    Object& water = arena.Place("Environment/Water", {5, -2});
    // References into the placed water and the arena, so they must stay declared after both.
    Underwater& pool = *water.GetComponent<Underwater>();
    CharacterBehavior& one = *arena.one;

    void SetUp() override {
        Step(*arena.engine);
        // The pool ends at x 11, so player one starts each test outside it.
        one.GetTransform().SetPosition({20, 0, 0});
        Step(*arena.engine);
    }
};

TEST_F(WaterTest, TheTopUnitIsNotWater) {
    BoxCollider2D& box = *pool.box;
    EXPECT_EQ(box.Size, (Vec2{12, 5}));
    // The placed volume is 12 by 6. Taking a unit off the top leaves a height of 5 and moves the
    // centre down by half a unit, to y -2.5, so the top edge lies at 0.
    EXPECT_EQ(box.Offset, (Vec2{0, -0.5f}));
    EXPECT_FLOAT_EQ(box.Bounds().yMax(), 0) << "one unit below the volume's top";
}

TEST_F(WaterTest, APlayerInsideSwimsAndOnlyLeavesItGoingUpThroughTheTop) {
    one.GetTransform().SetPosition({5, -3, 0});
    Step(*arena.engine, 2);
    EXPECT_TRUE(one.BehaviorState.Swimming);

    // Sinking out through the bottom and drifting out sideways keep it swimming.
    struct Exit {
        const char* name;
        Vec2 at;
        float vy;
        bool swimming;
    } exits[] = {{"down through the bottom", {5, -8}, -3, true},
                 {"sideways", {14, -3}, 0, true},
                 {"up through the top", {5, 2}, 4, false}};
    for (const Exit& e : exits) {
        // Set again for each case, so that one exit cannot decide the result of the next.
        one.BehaviorState.Swimming = true;
        one.Controller()->SetVerticalForce(e.vy);
        one.GetTransform().SetPosition({e.at, 0});
        // Called by hand after the place and the speed are set, so the handler judges the exit by
        // exactly these values.
        pool.OnTriggerExit2D(*one.GetComponent<BoxCollider2D>());
        EXPECT_EQ(one.BehaviorState.Swimming, e.swimming) << e.name;
    }
    // The last case left upwards at a speed of 4, which the exit replaced with the pool's own
    // force.
    EXPECT_FLOAT_EQ(one.Controller()->Speed().y, pool.WaterExitForce) << "leaves with the water's exit force";
}

TEST_F(WaterTest, PlayerTwoSwimsToo) {
    CharacterBehavior& two = arena.SpawnPlayerTwo({5, -3});
    Step(*arena.engine, 2);
    EXPECT_TRUE(two.BehaviorState.Swimming);
    EXPECT_FALSE(one.BehaviorState.Swimming);
}

TEST(QuicksandTest, SinkingInHalvesTheTopSpeedsAndAnyExitRestoresTheLimits) {
    LevelObjectArena arena;
    Object& sand = arena.Place("Environment/Quicksand", {0, 0});
    Step(*arena.engine);
    CharacterBehavior& one = *arena.one;
    const Vec2 full = one.Controller()->OriginalParameters().MaxVelocity;
    const Vec2 slow = one.TopSpeed() * 0.5f;  // the record's own limits lie far above it
    // Makes sure that half the top speed is less than half the recorded limit, so the test can
    // tell which of the two was halved.
    ASSERT_LT(slow.x, full.x * 0.5f);
    ASSERT_LT(slow.y, full.y * 0.5f);
    struct Case {
        const char* name;
        float enterVy, exitVy;
    } cases[] = {{"out upwards", -2, 3}, {"out downwards", -2, -3}, {"out sideways", -2, 0}};
    for (const Case& c : cases) {
        // The vertical speed must be set before entering, because it decides whether the sand
        // slows the player: falling in at -2 does, rising at 5 does not.
        one.Controller()->SetVerticalForce(c.enterVy);
        arena.Enter(sand, one);
        EXPECT_EQ(Limits(one), slow) << c.name;
        one.Controller()->SetVerticalForce(c.exitVy);
        arena.Exit(sand, one);
        EXPECT_EQ(Limits(one), full) << c.name;
    }
    one.Controller()->SetVerticalForce(5);
    arena.Enter(sand, one);
    EXPECT_EQ(Limits(one), full) << "jumping in from the side keeps full speed";
}

class IceSporeTest : public ::testing::Test {
protected:
    LevelObjectArena arena;
    CharacterBehavior& one = *arena.one;

    IceFlowerSpore& Spore(Vec2 at = {30, 5}) {
        auto& spore = *arena.Place("Environment/IceFlowerSpore", at).GetComponent<IceFlowerSpore>();
        // Set by hand, so a spore can cling without any steps first.
        spore.canStick = true;
        return spore;
    }
};

// The unit comes off whichever is lower, the record or the speed the player really reaches
// (a run of 16, a take-off of about 9.5): a unit off the record's 200 would slow nothing.
TEST(IceSporeLimits, EachSporeTakesAUnitOffTheSpeedsThatBindDownToTheirFloors) {
    struct Case {
        const char* what;
        Vec2 record;
        float jumpHeight;  // 20 lifts the take-off above a record of 20
        // The limits after each spore in turn. From {10, 20} both drop by 1 until y stops at 15,
        // so the sixth spore changes x alone, from 5 to 4. From {200, 200} the run of 16 gives 15
        // at once, while the take-off of about 9.5 is below the floor of 15, so y is 15 from the
        // first spore.
        std::vector<Vec2> expected;
    } cases[] = {
        {"a record under the top speeds", {10, 20}, 20, {{9, 19}, {8, 18}, {7, 17}, {6, 16}, {5, 15}, {4, 15}}},
        {"the record far above the top speeds", {200, 200}, 3.025f, {{15, 15}, {14, 15}, {13, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelObjectArena arena;
        CharacterBehavior& one = *arena.one;
        one.Controller()->Parameters().MaxVelocity = c.record;
        one.BehaviorParameters().JumpHeight = c.jumpHeight;
        for (const Vec2& limit : c.expected) {
            // A fresh spore for each expected limit, since one that clings will not do so again.
            auto& spore = *arena.Place("Environment/IceFlowerSpore", {30, 5}).GetComponent<IceFlowerSpore>();
            spore.canStick = true;
            arena.Enter(spore.GetObject(), one);
            EXPECT_EQ(Limits(one), limit);
            EXPECT_EQ(spore.GetObject().Parent(), &one.GetObject());
            EXPECT_FALSE(spore.canStick) << "clings once";
        }
        EXPECT_TRUE(one.BehaviorState.CoveredInSpores);
        EXPECT_FALSE(one.Permissions.MeleeAttackEnabled);
    }
}

TEST_F(IceSporeTest, WaterBurstsItAndGivesTheLimitsBack) {
    IceFlowerSpore& spore = Spore();
    arena.Enter(spore.GetObject(), one);
    // Without this the check that the limits come back would pass even if the spore had never
    // lowered them.
    ASSERT_NE(Limits(one), one.Controller()->OriginalParameters().MaxVelocity);
    Object& water = arena.Place("Environment/Water", {40, 20});
    // The water lies away from the spore, so the contact is passed by hand to each component of
    // the spore.
    for (auto& c : spore.GetObject().Components()) c->OnTriggerEnter2D(*water.GetComponent<BoxCollider2D>());
    EXPECT_EQ(Limits(one), one.Controller()->OriginalParameters().MaxVelocity);
    EXPECT_TRUE(one.Permissions.MeleeAttackEnabled);
    EXPECT_EQ(spore.GetObject().Parent(), nullptr);
    EXPECT_TRUE(spore.GetComponent<PixelBurst>()->IsPlaying());
    EXPECT_TRUE(one.BehaviorState.CoveredInSpores) << "the water itself washes that off";
}

TEST_F(IceSporeTest, PlayerOnesDeathBurstsItOnce) {
    IceFlowerSpore& spore = Spore();
    arena.Enter(spore.GetObject(), one);
    // The spore does not react to the flag itself but notices it on the next step.
    one.BehaviorState.IsDead = true;
    Step(*arena.engine);
    EXPECT_TRUE(spore.playerWasDead);
    EXPECT_EQ(spore.GetObject().Parent(), nullptr);
}

TEST_F(IceSporeTest, BobsOnItsCarrier) {
    IceFlowerSpore& spore = Spore();
    arena.Enter(spore.GetObject(), one);
    // Measured from the player, who is now its parent. Ranges are checked because the spore has no
    // single fixed place.
    const Vec3 at = spore.GetTransform().LocalPosition();
    EXPECT_GE(at.x, -0.5f);
    EXPECT_LE(at.x, 0.4f);
    EXPECT_GE(at.y, -0.8f);
    EXPECT_LE(at.y, -0.6f);
    float low = at.y, high = at.y;
    for (int i = 0; i < 60; ++i) {
        Step(*arena.engine);
        low = std::min(low, spore.GetTransform().LocalPosition().y);
        high = std::max(high, spore.GetTransform().LocalPosition().y);
    }
    // The tolerance allows for the highest and lowest points falling between two steps.
    EXPECT_NEAR(high - low, 0.2f, 0.04f);
}

TEST(FlowerSporeTest, AfterItsDelayTheFirstTouchBurstsIt) {
    LevelObjectArena arena;
    Object& spore = arena.Place("Environment/FlowerSpore", {30, 5});
    Step(*arena.engine);
    arena.Enter(spore, *arena.one);
    Step(*arena.engine, 10);
    EXPECT_EQ(arena.Count("Environment/FlowerSpore"), 1) << "not ready yet";
    // 61 steps have passed by now, and the spore is ready. The first touch, after a single step,
    // had no effect.
    Step(*arena.engine, 50);
    arena.Enter(spore, *arena.one);
    // The burst plays first and the object is removed within the next 10 steps, so the child can
    // still be read here.
    EXPECT_TRUE(spore.GetComponentInChildren<PixelBurst>()->IsPlaying());
    Step(*arena.engine, 10);
    EXPECT_EQ(arena.Count("Environment/FlowerSpore"), 0);
}

TEST(IceBudTest, APlayerPopsItsItemsOnce) {
    LevelObjectArena arena;
    Object& bud = arena.Place("Environment/IceBud", {30, 0});
    Step(*arena.engine);
    arena.Enter(bud, *arena.one);
    // There is no step between the two touches, so the bud still exists and has to refuse the
    // second itself. Otherwise there would be 6 shards.
    arena.Enter(bud, *arena.one);
    EXPECT_EQ(arena.Count("Items/IceShard"), 3);
    Step(*arena.engine, 3);
    EXPECT_EQ(arena.Count("Environment/IceBud"), 0);
}

TEST(WaterfallTest, SplashesOnlyWhereItMeetsGroundOrWater) {
    struct Case {
        int world;
        float y;
        // Null means that no splash is expected. The world picks the template, and at y 10 the
        // fall ends too high to meet the ground.
        const char* splash;
    } cases[] = {{1, 0.5f, "Environment/WaterFallSplash"}, {9, 0.5f, "Environment/SewerFallSplash"},
                 {1, 10, nullptr}};
    for (const Case& c : cases) {
        LevelObjectArena arena(c.world);
        arena.Place("Environment/Waterfall", {30, c.y});
        Step(*arena.engine, 8);
        // Adding both templates catches a splash of the wrong kind as well as a missing or doubled
        // one. The check below then settles the kind.
        EXPECT_EQ(arena.Count("Environment/WaterFallSplash") + arena.Count("Environment/SewerFallSplash"),
                  c.splash ? 1 : 0)
            << "world " << c.world << " at " << c.y;
        if (c.splash) {
            EXPECT_EQ(arena.Count(c.splash), 1);
        }
    }
}

TEST(LadderTest, KeepsTheFlagsAndFreesThePlayerAboveItsTop) {
    LevelObjectArena arena;
    Object& ladder = arena.Place("Environment/Ladder", {30, 0});
    Ladder& l = *ladder.GetComponent<Ladder>();
    CharacterBehavior& one = *arena.one;
    BoxCollider2D& box = *one.GetComponent<BoxCollider2D>();
    CharacterBehaviorState& state = one.BehaviorState;
    one.GetTransform().SetPosition({30, 0, 0});
    arena.Enter(ladder, one);
    EXPECT_TRUE(state.LadderColliding);
    // The climb is set up by hand, so the test covers what the ladder does to the flags without
    // any key presses.
    state.LadderClimbing = true;
    state.CanMoveFreely = false;
    l.OnTriggerStay2D(box);
    EXPECT_TRUE(state.LadderClimbing) << "still on the ladder";
    // Standing on the platform above the top: freed, collisions on, each step it stays.
    one.Controller()->CollisionsOff();
    one.GetTransform().SetPosition({30, l.Top() + 1.5f, 0});
    l.OnTriggerStay2D(box);
    EXPECT_FALSE(state.LadderClimbing);
    EXPECT_TRUE(state.CanMoveFreely);
    EXPECT_FLOAT_EQ(state.LadderClimbingSpeed, 0);
    EXPECT_NE(one.Controller()->PlatformMask, 0u);
    arena.Exit(ladder, one);
    EXPECT_FALSE(state.LadderColliding);

    // The ladder's top is an object of its own with a separate flag, set while the player stays in
    // it and cleared on leaving.
    Object& top = arena.Place("Environment/LadderTop", {30, 2});
    for (auto& c : top.Components()) c->OnTriggerStay2D(box);
    EXPECT_TRUE(state.LadderTopColliding);
    arena.Exit(top, one);
    EXPECT_FALSE(state.LadderTopColliding);
}

class TeleporterTest : public ::testing::Test {
protected:
    LevelObjectArena arena;
    // The two ends stand 16 units apart, at x 30 and x 46, and are looked up by their child names.
    Object& pair = arena.Place("Environment/TeleporterPair", {30, 0});
    Teleporter& from = *pair.FindChild("Teleporter")->GetComponent<Teleporter>();
    Teleporter& to = *pair.FindChild("Destination")->GetComponent<Teleporter>();
    void SetUp() override { Step(*arena.engine); }
};

TEST_F(TeleporterTest, APlayerArrivesAtThePairWithABurstAtEachEndAndDoesNotBounceBack) {
    arena.one->GetTransform().SetPosition({30, 0, 0});
    Step(*arena.engine, 2);
    EXPECT_EQ(arena.one->GetTransform().Position().xy(), to.GetTransform().Position().xy());
    EXPECT_EQ(arena.Count(Teleporter::BurstTemplate), 2);
    // The player now stands in the far end's volume for half a second. Without the ignore list it
    // would be sent on again from there.
    Step(*arena.engine, 30);
    EXPECT_EQ(arena.one->GetTransform().Position().x, 46) << "stays at the far end";
    EXPECT_TRUE(to.Ignores(arena.one->GetObject()));
    arena.one->GetTransform().SetPosition({60, 0, 0});
    Step(*arena.engine, 2);
    // The entry lasts until the player leaves the volume, after which that end would take the
    // player again.
    EXPECT_FALSE(to.Ignores(arena.one->GetObject())) << "it left the volume";
    Step(*arena.engine, 60);
    EXPECT_EQ(arena.Count(Teleporter::BurstTemplate), 0) << "the bursts remove themselves";
}

TEST_F(TeleporterTest, OnlyPlayersTravelUnlessTheTeleporterTakesAnything) {
    Object& crate = arena.engine->CreateObject("Crate");
    crate.GetTransform().SetPosition({30, 0, 0});
    auto& box = crate.AddComponent<BoxCollider2D>();
    // Called directly, so the first refusal can come from OnlyAffectsPlayer alone. The same call
    // with the flag off moves the crate 16 units.
    from.OnTriggerEnter2D(box);
    EXPECT_EQ(crate.GetTransform().Position().x, 30);
    from.OnlyAffectsPlayer = false;
    from.OnTriggerEnter2D(box);
    EXPECT_EQ(crate.GetTransform().Position().x, 46);
}

TEST_F(TeleporterTest, WithoutADestinationNothingHappens) {
    from.Destination = nullptr;
    from.OnTriggerEnter2D(*arena.one->GetComponent<BoxCollider2D>());
    EXPECT_EQ(arena.one->GetTransform().Position().x, 0);
    // The missing destination has to be noticed before any effect, so there is no burst at the
    // near end either.
    EXPECT_EQ(arena.Count(Teleporter::BurstTemplate), 0);
}

}  // namespace
