// The movers in the controller arena: walkers turn at walls and ledges (with ground under
// them), ride a conveyor's boost, stand still when hard-disabled, jump on their timer and
// keep their way after a respawn; fliers turn at walls; climbers turn at their ends; a
// stationary enemy looks at player one.
#include <gtest/gtest.h>

#include <tuple>

#include "content/scenes/controller_arena.h"
#include "enemies/ai/ai_look.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_climb.h"
#include "enemies/ai/ai_simple_fly.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/game_manager.h"
#include "game/level/check_point.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::AISimpleWalk;
using game::ControllerArenaLayout;
using game::EnemyController;
using testing_support::EnemyArena;
using L = ControllerArenaLayout;

namespace {

// At 60 frames a second a quarter second is 15 frames, so 16 is the first count that is surely
// past it.
constexpr int Started = 16;  // frames past the walker's quarter-second start-up

// A 1 x 2 walker with a 1 x 2 sprite (its rays are measured from the sprite).
AISimpleWalk& Walker(EnemyArena& a, Vec2 at, std::function<void(AISimpleWalk&)> tune = {}) {
    // Spawns the walker in the arena, which keeps the object, so the returned reference is good
    // only while that arena lives. With its centre at y 1, a walker two units tall has its feet on
    // the floor at 0.
    Object& o = a.Spawn(at, [=](Object& root) {
        auto sprite = std::make_shared<Sprite>();
        // 16 by 32 pixels at 16 pixels per unit gives 1 by 2 units. Changing either number changes
        // the size behind every ray distance these tests expect.
        sprite->Rectangle = {0, 0, 16, 32};
        sprite->PixelsPerUnit = 16;
        root.AddComponent<SpriteRenderer>().SetSprite(sprite);
        auto& walk = root.AddComponent<AISimpleWalk>();
        walk.Speed = 3;
        walk.maskLayer = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::OneWayPlatforms);
        // Runs after the defaults above, so a test can override the speed or the mask as well as
        // add settings of its own.
        if (tune) tune(walk);
    });
    auto& walk = *o.GetComponent<AISimpleWalk>();
    walk.Walk();  // thinking, as activation switches it on
    return walk;
}

float X(const Component& c) { return c.GetTransform().Position().x; }
float ScaleX(const Component& c) { return c.GetTransform().LocalScale().x; }

TEST(WalkerTest, TurnsAtAWallAndMirrorsItself) {
    EnemyArena a = EnemyArena::Make();
    // The wall is 2.5 units from the walker's left side. Even if the 15 start-up frames were spent
    // standing, the other 75 of the 90 allow 3.75 units at speed 3, so the loop has room to reach
    // the turn.
    AISimpleWalk& walk = Walker(a, {L::LeftWallFace + 3, 1}, [](AISimpleWalk& w) { w.GoesRightInitially = false; });
    bool sawColliding = false;
    for (int i = 0; i < 90 && walk.Direction().x < 0; ++i) {
        a.Step();
        // Gathered on each frame because the flag clears itself a quarter second after the hit; a
        // single look at the end could come too late.
        sawColliding = sawColliding || walk.IsColliding;
    }
    EXPECT_EQ(walk.Direction().x, 1);
    EXPECT_TRUE(sawColliding);
    EXPECT_EQ(ScaleX(walk), -1);
    // 30 frames is half a second: long enough for the flag to clear, and for about 1.5 units of
    // walking away from the wall.
    a.Step(30);
    EXPECT_GT(X(walk), L::LeftWallFace + 1) << "walking away";
    EXPECT_FALSE(walk.IsColliding) << "a quarter second later";
}

TEST(WalkerTest, AvoidingFallsItTurnsAtTheEdgesOfItsPlatform) {
    EnemyArena a = EnemyArena::Make();
    AISimpleWalk& walk = Walker(a, {(L::OneWayLeft + L::OneWayRight) / 2, L::OneWayTop + 1},
                                [](AISimpleWalk& w) { w.AvoidFalling = true; });
    // Starting values lie outside anything the walk can reach, so the first frame replaces all
    // three.
    float lowest = 100, least = 100, most = -100;
    for (int i = 0; i < 240; ++i) {
        a.Step();
        lowest = std::min(lowest, walk.GetTransform().Position().y);
        least = std::min(least, X(walk));
        most = std::max(most, X(walk));
    }
    // The centre rides one unit above the platform's top, which leaves 0.1 for the physics to
    // settle; a fall would take it far below.
    EXPECT_GT(lowest, L::OneWayTop + 0.9f) << "never fell off";
    EXPECT_LT(least, L::OneWayLeft + 1);
    EXPECT_GT(most, L::OneWayRight - 1) << "walked it end to end";
}

TEST(WalkerTest, ATurnNeedsGroundWithinOneAndAQuarterHeights) {
    EnemyArena a = EnemyArena::Make();
    // The ray reaches 1.25 times the height of 2, which is 2.5 below the centre. At 3.6 the floor
    // is out of reach, at 2.4 it is just within. The test steps no frame before the turns, since
    // falling would bring the high walker into range.
    AISimpleWalk& high = Walker(a, {4, 3.6f});  // its centre 3.6 above the floor: 2.6 below the feet
    AISimpleWalk& low = Walker(a, {8, 2.4f});
    AISimpleWalk& free = Walker(a, {12, 3.6f}, [](AISimpleWalk& w) { w.NeedsGroundToChangeDirection = false; });
    high.ChangeDirection("test");
    low.ChangeDirection("test");
    free.ChangeDirection("test");
    EXPECT_EQ(high.Direction().x, 1) << "nothing within 2.5 below its centre";
    EXPECT_EQ(low.Direction().x, -1);
    EXPECT_EQ(free.Direction().x, -1);
}

TEST(WalkerTest, AConveyorAtTheStartTriplesItsSpeedUntilItWalksAgain) {
    EnemyArena a = EnemyArena::Make();
    AISimpleWalk& walk = Walker(a, {L::ConveyorLeft + 3, L::ConveyorTop + 1});
    a.Step(Started);
    EXPECT_FLOAT_EQ(walk.Speed, 9);
    // Moved off the belt to the plain floor, to show that the boost (3 times 3 is 9) is not tied
    // to standing on the conveyor. Only the later call to Walk takes it back to 3.
    walk.GetTransform().SetPosition({4, 1, 0});
    a.Step(30);
    EXPECT_FLOAT_EQ(walk.Speed, 9) << "for its whole life";
    walk.Walk();
    EXPECT_FLOAT_EQ(walk.Speed, 3);
}

TEST(WalkerTest, HardDisabledItStandsStillNeverTurnsAndShootsWithoutStopping) {
    EnemyArena a = EnemyArena::Make();
    // One unit from the wall, so a walker that moved left or checked its side rays would have
    // something to react to.
    AISimpleWalk& walk = Walker(a, {L::LeftWallFace + 1, 1});
    walk.GetObject().AddComponent<game::AIShootOnSight>();
    walk.HardDisable();
    // Thinking is switched back on after the hard disable, so the walker standing still is the
    // result of its zero speed and not of an update that never runs.
    walk.SetNeedsToThink(true);
    a.Step(Started + 30);
    EXPECT_EQ(walk.Speed, 0);
    EXPECT_NEAR(X(walk), L::LeftWallFace + 1, 1e-4f);
    EXPECT_EQ(walk.Direction().x, 1);
    EXPECT_FALSE(walk.GetComponent<game::AIShootOnSight>()->StopToShoot);
}

TEST(WalkerTest, JumpsOnItsTimerAndOnlyFromTheGround) {
    EnemyArena a = EnemyArena::Make();
    auto jumper = [&](Vec2 at, bool always) {
        // The inner lambda copies its captures, so the flag stays valid after this call returns.
        // Speed 0 keeps the jumpers in place, and their heights change by jumping and falling
        // alone.
        return &Walker(a, at, [=](AISimpleWalk& w) {
            w.Speed = 0;
            w.JumpForce = 6;
            w.JumpRate = 0.25f;
            w.AlwaysJumping = always;
        });
    };
    AISimpleWalk* once = jumper({4, 1}, false);
    AISimpleWalk* always = jumper({8, 1}, true);
    AISimpleWalk* airborne = jumper({6.5f, 30}, false);  // still falling when its timer fires
    auto jumps = [](std::vector<float>& ys) {
        int n = 0;
        // Counts take-offs: a pair of neighbouring frames where the centre goes from resting
        // height 1, with 0.001 to spare, to above it. A long jump still counts once, because its
        // later frames start above the limit.
        for (std::size_t i = 1; i < ys.size(); ++i) n += ys[i - 1] <= 1.001f && ys[i] > 1.001f;
        return n;
    };
    std::vector<float> onceY, alwaysY;
    // Four seconds hold many quarter-second periods, so a single jump shows that the timer does
    // not repeat by itself, while the always-jumping walker must leave the ground at least three
    // times.
    for (int i = 0; i < 60 * 4; ++i) {
        a.Step();
        onceY.push_back(once->GetTransform().Position().y);
        alwaysY.push_back(always->GetTransform().Position().y);
    }
    EXPECT_EQ(jumps(onceY), 1);
    EXPECT_GE(jumps(alwaysY), 3);
    EXPECT_NEAR(airborne->GetTransform().Position().y, 1, 1e-3f) << "landed, and never jumped";
}

TEST(WalkerTest, ItLandsOnABreakableAndHurtsIt) {
    EnemyArena a = EnemyArena::Make();
    Object& crate = a.engine().CreateObject("Crate");
    crate.SetLayer(Layers::Platforms);
    crate.GetTransform().SetPosition({4, 0.5f, 0});
    // A crate one unit high centred at 0.5 has its top at 1, so the walker dropped in with its
    // centre at 2 stands right on it.
    crate.AddComponent<BoxCollider2D>().Size = {3, 1};
    auto& health = crate.AddComponent<game::Health>();
    health.InitialHealth = 5;
    Walker(a, {4, 2}, [](AISimpleWalk& w) {
        w.Speed = 0;
        w.JumpDamage = 1;
    });
    a.Step(Started + 30);
    EXPECT_LT(health.CurrentHealth, 5);
}

TEST(WalkerTest, ARespawnPutsItBackOnItsWayAsTheBuilderSetItUp) {
    EnemyArena a = EnemyArena::Make();
    // Made, then mirrored by the level builder before its scene start.
    Object& o = a.Spawn({L::LeftWallFace + 6, 1}, [](Object& root) {
        root.AddComponent<SpriteRenderer>();
        auto& w = root.AddComponent<AISimpleWalk>();
        w.Speed = 3;
        w.GoesRightInitially = false;
        w.maskLayer = Layers::Bit(Layers::Platforms);
    });
    auto& walk = *o.GetComponent<AISimpleWalk>();
    // Done before the first step, as a level builder would: the walker was set to go left and this
    // flip turns it right. The respawn must restore that flipped way, not the bare
    // GoesRightInitially value.
    walk.FlipDir();
    o.GetComponent<SpriteRenderer>()->FlipX = true;
    a.Step();
    walk.Walk();
    a.Step(60);
    // Turned against its starting way first; otherwise the direction checked after the respawn
    // would prove nothing.
    walk.ChangeDirection("turned around");
    a.Step(20);
    ASSERT_EQ(walk.Direction().x, -1);

    Object& point = a.engine().CreateObject("CheckPoint");
    auto& checkpoint = point.AddComponent<game::CheckPoint>();
    Object& player = a.engine().CreateObject("Player");
    auto& character = player.AddComponent<game::CharacterBehavior>();
    // The handler is called directly, so the checkpoint and player need no colliders or positions
    // of their own.
    walk.onPlayerRespawnInThisCheckpoint(checkpoint, character);
    EXPECT_EQ(walk.Direction().x, 1) << "the way the builder turned it";
    EXPECT_EQ(ScaleX(walk), 1);
    EXPECT_NEAR(X(walk), L::LeftWallFace + 6, 1e-4f);
}

TEST(FlierTest, FliesUntilAWallOnItsSideAndTurns) {
    EnemyArena a = EnemyArena::Make();
    Object& o = a.Spawn({L::RightWallFace - 3, 5}, [](Object& root) {
        root.GetComponent<EnemyController>()->DefaultParameters.Gravity = 0;
        root.AddComponent<game::AISimpleFly>().Speed = 4;
    });
    auto& fly = *o.GetComponent<game::AISimpleFly>();
    // 120 frames at speed 4 cover up to 8 units, well over the 3 to the wall, and the loop ends on
    // the frame of the turn.
    for (int i = 0; i < 120 && fly.Direction().x > 0; ++i) a.Step();
    EXPECT_EQ(fly.Direction().x, -1);
    EXPECT_EQ(ScaleX(fly), -1);
    EXPECT_NEAR(o.GetTransform().Position().y, 5, 1e-4f) << "level flight";
    fly.Disable();
    const float x = X(fly);
    a.Step(10);
    EXPECT_NEAR(X(fly), x, 1e-4f);
    // Disable sets the speed to 0 and Fly does not bring the old value back, so whoever re-enables
    // a flier must set Speed again.
    fly.Fly();
    EXPECT_EQ(fly.Speed, 0) << "its original speed went with Disable";
}

TEST(ClimberTest, TurnsAtTheFloorAndCeilingAtMostEveryQuarterSecond) {
    EnemyArena a = EnemyArena::Make();
    // Between the floor and the ceiling block (its bottom at 3).
    Object& o = a.Spawn({(L::CeilingLeft + L::CeilingRight) / 2, 1.05f}, [](Object& root) {
        root.GetComponent<EnemyController>()->DefaultParameters.Gravity = 0;
        auto& climb = root.AddComponent<game::AISimpleClimb>();
        climb.Speed = 2;
    });
    auto& climb = *o.GetComponent<game::AISimpleClimb>();
    // A positive y direction means down here, the opposite of the world's y axis, so the climber
    // starts towards the floor just beneath it.
    EXPECT_EQ(climb.Direction().y, 1) << "scale y 1: down first";
    float high = 0;
    int turns = 0;
    float last = climb.Direction().y;
    for (int i = 0; i < 180; ++i) {
        a.Step();
        high = std::max(high, o.GetTransform().Position().y);
        // Compares with the previous frame, so a turn is counted once, on the frame it happens.
        turns += climb.Direction().y != last;
        last = climb.Direction().y;
    }
    EXPECT_GE(turns, 3);
    EXPECT_LT(high, L::CeilingBottom - 0.9f) << "stopped under the ceiling";
    // Each turn flips the sign of scale y, so an odd count leaves -1 and an even count 1.
    EXPECT_EQ(o.GetTransform().LocalScale().y, turns % 2 ? -1 : 1) << "mirrored vertically on each turn";

    // Clears a lock the last turn in the loop may have left, so the first call can turn and start
    // a fresh one. The second call comes with no time passed and must be ignored.
    climb.canChange = true;
    climb.ChangeDirection();
    const float way = climb.Direction().y;
    climb.ChangeDirection();
    EXPECT_EQ(climb.Direction().y, way) << "locked for a quarter second";
}

TEST(LookTest, AStationaryEnemyFacesPlayerOne) {
    EnemyArena a = EnemyArena::Make();
    auto& manager = a.engine().CreateObject("GameManagers").AddComponent<game::GameManager>();
    Object& player = a.engine().CreateObject("Player");
    manager.Player = &player.AddComponent<game::CharacterBehavior>();
    Object& o = a.Spawn({10, 1}, [](Object& root) { root.AddComponent<game::AILook>(); }, false);
    auto& counter = a.engine().Service<testing_support::TransformChangeCounter>();
    // A turn is a change of scale; facing the same way as before changes nothing.
    for (auto [x, facing, changes] : {std::tuple{4.0f, 1.0f, 0}, {14.0f, -1.0f, 1}, {12.0f, -1.0f, 0}, {10.0f, 1.0f, 1}}) {
        player.GetTransform().SetPosition({x, 1, 0});
        // Drops the count of the previous row, so each row sees the changes of its own single
        // step.
        counter.Clear();
        a.Step();
        EXPECT_EQ(o.GetTransform().LocalScale().x, facing) << "player at " << x;
        EXPECT_EQ(counter.Of(o), changes) << "player at " << x;
    }
}

}  // namespace
