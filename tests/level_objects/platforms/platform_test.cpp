// Bobbing, falling and path platforms, elevators, jump pads and girders on their real
// templates, with player one standing, landing and riding on them through the physics.
#include <gtest/gtest.h>

#include "game/run/global_variables.h"
#include "level_objects/platforms/elevator.h"
#include "level_objects/platforms/falling_platform.h"
#include "level_objects/platforms/girder.h"
#include "level_objects/platforms/jumper.h"
#include "level_objects/platforms/path_definition.h"
#include "level_objects/platforms/path_follow.h"
#include "level_objects/platforms/platform.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "player/controller/brisk_controller.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;

namespace {

// A level box whose bottom is at y = -20, as the world scenes tag it.
void AddLevelBounds(Engine& engine) {
    // The box is 60 high and centred at y = 10, so it reaches from -20 to 40. It is a trigger
    // because it surrounds the whole stage and must not block the bodies inside it.
    Object& bounds = engine.CreateObject("LevelBounds");
    bounds.SetTag("LevelBounds");
    bounds.SetLayer(Layers::NameToLayer("Ignore Raycast"));
    auto& box = bounds.AddComponent<BoxCollider2D>();
    box.IsTrigger = true;
    box.SetSize({400, 60});
    bounds.GetTransform().SetPosition({0, 10, 0});
}

// Player one dropped onto a platform placed at `at`, the floor far below.
struct Stage {
    // The arena's engine owns the platform; the pointer below only refers to it and must not be
    // used once the platform has been destroyed.
    LevelObjectArena arena;
    Object* platform = nullptr;

    Stage(const char* path, Vec2 at, bool bounds = true) {
        // The bounds go in before the platform, so that a platform looking for the level's bottom
        // finds it from its first frame.
        if (bounds) AddLevelBounds(*arena.engine);
        platform = &arena.Place(path, at);
        Step(*arena.engine);
    }
    void DropPlayerOn(float x, float y) {
        // The player starts 2 above the given height and gets 40 steps, about 0.67 s, to land. For
        // y = 6.5 that is a start at 8.5 and a fall of 1.25 to the resting height of 7.25 on a
        // platform at 6.
        arena.one->GetTransform().SetPosition({x, y + 2, 0});
        Step(*arena.engine, 40);
    }
    float PlayerY() const { return arena.one->GetTransform().Position().y; }
    float PlatformY() const { return platform->GetTransform().Position().y; }
};

TEST(PlatformTest, BobsAndDipsWhenACharacterLandsWhileItRises) {
    Stage s("Platforms/BobbingPlatform", {0, 6});
    Platform& bob = *s.platform->GetComponent<Platform>();
    // Starts at the height of placement and only goes down, so after 2 s it holds the lowest point
    // of the bob, expected at 5.8.
    float low = 6;
    for (int i = 0; i < 120; ++i) {
        Step(*s.arena.engine);
        low = std::min(low, s.PlatformY());
    }
    EXPECT_NEAR(low, 6 - 0.2f, 0.02f);
    // Wait until it rises, then land on it.
    for (int i = 0; i < 120 && bob.down(); ++i) Step(*s.arena.engine);
    // A landing on a platform already going down would prove nothing, so the test stops here if
    // the wait above ran out.
    ASSERT_FALSE(bob.down());
    // The landing turns the rise into a descent and raises the speed to 1. 16 steps, or 0.267 s,
    // later the speed must be back at 0.5.
    s.arena.Enter(*s.platform, *s.arena.one);
    EXPECT_TRUE(bob.down());
    EXPECT_FLOAT_EQ(bob.FallSpeed, 1);
    Step(*s.arena.engine, 16);
    EXPECT_FLOAT_EQ(bob.FallSpeed, 0.5f) << "reset 0.25 s after the dip";
}

TEST(PlatformTest, CarriesAStandingPlayerUpAndDown) {
    Stage s("Platforms/BobbingPlatform", {0, 6});
    s.DropPlayerOn(0, 6.5f);
    // If the player never landed, the distances below would mean nothing. After landing, the gap
    // to the platform has to stay near 1.25 in every frame, through the turns as well.
    ASSERT_TRUE(s.arena.one->Controller()->State.IsCollidingBelow);
    for (int i = 0; i < 90; ++i) {
        Step(*s.arena.engine);
        EXPECT_NEAR(s.PlayerY() - s.PlatformY(), 1.25f, 0.1f) << "frame " << i;
    }
}

TEST(FallingPlatformTest, StandingTimeAddsUpAcrossVisitsThenItFallsAndIsGone) {
    Stage s("Platforms/FallingPlatform", {0, 6});
    FallingPlatform& falling = *s.platform->GetComponent<FallingPlatform>();
    s.DropPlayerOn(0, 6.5f);  // about 0.3 s of standing once landed
    // One more second brings the standing time to about 1.3 s of the 2 s allowed, so the platform
    // shakes but has not yet fallen.
    Step(*s.arena.engine, 60);
    EXPECT_TRUE(falling.Shaking());
    EXPECT_TRUE(s.platform->GetComponentInChildren<Animator>()->GetBool("Shaking"));
    // TimeBeforeFall is itself the countdown, so the value kept here is what is left for the
    // second visit.
    const float left = falling.TimeBeforeFall;
    s.arena.one->GetTransform().SetPosition({20, 0, 0});
    Step(*s.arena.engine, 60);
    EXPECT_FALSE(falling.Shaking());
    EXPECT_FLOAT_EQ(falling.TimeBeforeFall, left) << "the countdown is never restored";
    EXPECT_FLOAT_EQ(s.PlatformY(), 6);
    s.DropPlayerOn(0, 6.5f);
    // The remaining seconds are turned into steps, with 5 to spare: 0.7 s left gives 42 + 5 = 47.
    // The frames already spent standing during the drop add to that margin.
    Step(*s.arena.engine, static_cast<int>(left * 60) + 5);
    EXPECT_TRUE(falling.Falling());
    const float y = s.PlatformY();
    Step(*s.arena.engine, 30);
    // 30 steps are half a second, which at 2 units per second makes 1 unit.
    EXPECT_NEAR(y - s.PlatformY(), 1, 0.05f) << "2 units per second";
    // 900 steps are 15 s, or 30 units of falling, more than the 26 from y = 6 down to the level's
    // bottom at -20. The result is counted by template, because the platform's pointer and
    // references are no longer valid.
    Step(*s.arena.engine, 900);
    EXPECT_EQ(s.arena.Count("Platforms/FallingPlatform"), 0) << "destroyed below the level";
}

TEST(FallingPlatformTest, ACountdownLandingExactlyOnZeroIsSpent) {
    Stage s("Platforms/FallingPlatform", {0, 6});
    FallingPlatform& falling = *s.platform->GetComponent<FallingPlatform>();
    // Nobody stands on the platform, so nothing will take the countdown below 0. It must fall at
    // exactly 0, or a visit that ends on that value would leave it hanging for good.
    falling.TimeBeforeFall = 0;
    Step(*s.arena.engine, 30);
    EXPECT_LT(s.PlatformY(), 6);
}

TEST(FallingPlatformTest, ACharacterBelowItsCentreDoesNotCountDown) {
    Stage s("Platforms/FallingPlatform", {0, 6});
    FallingPlatform& falling = *s.platform->GetComponent<FallingPlatform>();
    s.arena.one->GetTransform().SetPosition({0, 5.5f, 0});
    // The callback is called directly with the player at 5.5, under the platform's centre at 6.
    // Touching it from below must neither use up time nor start the shaking.
    falling.OnTriggerStay2D(*s.arena.one->GetComponent<BoxCollider2D>());
    EXPECT_FLOAT_EQ(falling.TimeBeforeFall, 2);
    EXPECT_FALSE(falling.Shaking());
}

TEST(ElevatorTest, SinksAfterTwoSecondsAndStopsOnTheGroundBelow) {
    Stage s("Platforms/Elevator", {0, 6});
    Elevator& elevator = *s.platform->GetComponent<Elevator>();
    s.DropPlayerOn(0, 6.5f);
    // About 0.3 s of standing from the drop plus 1.5 s here makes 1.8 s, just short of the 2 s.
    // The next 60 steps take it well past them.
    Step(*s.arena.engine, 90);
    EXPECT_GT(elevator.TimeBeforeFall, 0);
    EXPECT_FLOAT_EQ(s.PlatformY(), 6) << "not yet";
    Step(*s.arena.engine, 60);
    EXPECT_LT(s.PlatformY(), 6);
    Step(*s.arena.engine, 300);
    EXPECT_FLOAT_EQ(elevator.FallSpeed, 0) << "stopped for good";
    EXPECT_NEAR(s.PlatformY(), 0, 1.1f) << "on the floor at y = -1";
    EXPECT_NEAR(s.PlayerY() - s.PlatformY(), 1.25f, 0.1f) << "the player rode it down";
}

TEST(ElevatorTest, StopsAtTheBottomOfTheLevel) {
    LevelObjectArena arena;
    AddLevelBounds(*arena.engine);
    Object& elevator = arena.Place("Platforms/Elevator", {50, 10});
    Elevator& e = *elevator.GetComponent<Elevator>();
    // An empty countdown starts the descent without a rider, so the elevator can be tested alone
    // at x = 50, still inside the 400-wide level box.
    e.TimeBeforeFall = 0;
    // Raising the box's centre to 38 puts its bottom at 38 - 30 = 8, only 2 below the elevator,
    // which must stop there in mid-air.
    arena.engine->FindWithTag("LevelBounds")->GetTransform().SetPosition({0, 38, 0});  // bottom at y = 8
    Step(*arena.engine, 120);
    EXPECT_FLOAT_EQ(e.FallSpeed, 0);
    EXPECT_NEAR(elevator.GetTransform().Position().y, 8, 0.05f);
}

// A shot or a thrown gem in its trigger is not level geometry.
TEST(ElevatorTest, OnlyLevelGeometryInItsTriggerStopsIt) {
    LevelObjectArena arena;
    Object& elevator = arena.Place("Platforms/Elevator", {50, 10});
    Elevator& e = *elevator.GetComponent<Elevator>();
    struct Case {
        const char* name;
        int layer;
        bool trigger;
        bool stops;
    } cases[] = {{"Shot", Layers::Projectiles, false, false},
                 {"Gem", 15, true, false},
                 {"Wall", Layers::Platforms, false, true}};
    for (const Case& c : cases) {
        // The speed is set again for every row, because a row that stops the elevator leaves it at
        // 0 and the next would then seem to stop it too.
        e.FallSpeed = 2;
        Object& o = arena.engine->CreateObject(c.name);
        o.SetLayer(c.layer);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.IsTrigger = c.trigger;
        // Each collider is handed straight to the callback, so only its layer and trigger flag
        // decide the outcome, not where it lies.
        e.OnTriggerStay2D(box);
        EXPECT_EQ(e.FallSpeed == 0, c.stops) << c.name;
    }
}

// A character whose animator (on a child) declares the spin.
Object& Spinner(Engine& engine, Vec2 at) {
    Object& o = engine.CreateObject("Spinner");
    o.GetTransform().SetPosition({at, 0});
    o.AddComponent<BoxCollider2D>();
    // Kinematic, so gravity from the physics does not pull the body and its motion is left to the
    // controller.
    o.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    o.AddComponent<BriskController>().PlatformMask = Layers::Bit(Layers::Platforms);
    auto c = std::make_shared<AnimatorController>("Spinner");
    // The parameter has to be declared on this controller for the test to read back the spin that
    // the pad sets.
    c->AddParameter("SpinJumping", AnimatorParameterType::Bool);
    c->AddState("Idle", 1);
    engine.CreateObject("Body", &o).AddComponent<Animator>().SetController(c);
    return o;
}

TEST(JumperTest, LaunchesWithForty_SpinsAndGivesGravityBackLater) {
    LevelObjectArena arena;
    Object& pad = arena.Place("Platforms/JumpPad", {6, 0});
    // Kept 14 units from the pad, so the touch made by hand below is the only one.
    Object& spinner = Spinner(*arena.engine, {20, 0});
    Step(*arena.engine);
    BriskController& controller = *spinner.GetComponent<BriskController>();
    Jumper& jumper = *pad.GetComponent<Jumper>();
    // A bare Jumper checks the default written in the code. The placed pad is then set to the same
    // 40, so the launch does not depend on its template's value.
    EXPECT_FLOAT_EQ(Jumper{}.JumpPlatformBoost, 40);
    jumper.JumpPlatformBoost = 40;
    for (auto& c : pad.Components()) c->OnTriggerEnter2D(*spinner.GetComponent<BoxCollider2D>());
    EXPECT_FLOAT_EQ(controller.Speed().y, 40);
    EXPECT_TRUE(spinner.GetComponentInChildren<Animator>()->GetBool("SpinJumping"));
    EXPECT_TRUE(pad.GetComponent<Animator>()->GetBool("On"));
    Step(*arena.engine, 16);
    EXPECT_FALSE(pad.GetComponent<Animator>()->GetBool("On"));
    // The launch leaves an upward external force on the character. It is still there after 16
    // steps and must be exactly 0 after 86, about 1.43 s.
    EXPECT_GT(controller.ExternalForce().y, 0) << "no fall until the gravity comes back";
    Step(*arena.engine, 70);
    EXPECT_FLOAT_EQ(controller.ExternalForce().y, 0);
}

TEST(JumperTest, ACharacterDestroyedBeforeItsGravityComesBackIsSkipped) {
    LevelObjectArena arena;
    Object& pad = arena.Place("Platforms/JumpPad", {6, 0});
    Object& other = *arena.engine->Instantiate("PlayableCharacters/Rorez", {6, 0, 0});
    Step(*arena.engine);
    for (auto& c : pad.Components()) c->OnTriggerEnter2D(*other.GetComponent<BoxCollider2D>());
    // The character goes while the pad still has its gravity to give back. The 120 steps run well
    // past that moment, and the pad switching off again shows that its own routine went on to its
    // end.
    arena.engine->Destroy(other);
    Step(*arena.engine, 120);  // the sanitizers see any use of the gone controller
    EXPECT_FALSE(pad.GetComponent<Animator>()->GetBool("On"));
}

TEST(GirderTest, GrowsAVineOnOneGirderInThreeInWorldsOneAndFive) {
    for (int world : {1, 2, 5}) {
        LevelObjectArena arena(world);
        int vines = 0;
        const int girders = 300;
        for (int i = 0; i < girders; ++i) {
            // Each of the 300 girders decides for itself and stands 2 units from the last;
            // whatever children it has must be vines.
            Object& girder = arena.Place("Platforms/Girder", {2.0f * i, 10});
            for (Object* child : girder.Children()) {
                ++vines;
                EXPECT_EQ(child->TemplatePath().rfind("Environment/Vine", 0), 0u);
            }
        }
        if (world == 2) {
            EXPECT_EQ(vines, 0);
        } else {
            // The expected count is 100 with 30 either way, so 70 to 130 passes. The chance count
            // varies by about 8 (one standard deviation), which makes a false failure rare.
            EXPECT_NEAR(vines, girders / 3, girders / 10) << "world " << world;
        }
    }
}

TEST(PathDefinitionTest, RunsToTheEndAndBackForEver) {
    LevelObjectArena arena;
    struct Case {
        int points;
        std::vector<int> walk;
    } cases[] = {{0, {}}, {1, {0, 0, 0, 0}}, {2, {0, 1, 0, 1, 0}}, {4, {0, 1, 2, 3, 2, 1, 0, 1, 2}}};
    // The walk starts before the first point, so the first MoveNext lands on 0. With four points
    // it goes 0 1 2 3 2 1 0, visiting each end once per turn; a single point repeats for ever, and
    // an empty path refuses to move.
    for (const Case& c : cases) {
        Object& root = arena.engine->CreateObject("Path");
        auto& path = root.AddComponent<PathDefinition>();
        for (int i = 0; i < c.points; ++i)
            path.Points.emplace_back(&arena.engine->CreateObject("Point", &root));
        PathEnumerator walk = path.GetPathEnumerator();
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.walk.size(); ++i) {
            ASSERT_TRUE(walk.MoveNext());
            seen.push_back(walk.Index());
        }
        EXPECT_EQ(seen, c.walk) << c.points << " points";
        if (c.points == 0) {
            EXPECT_FALSE(walk.MoveNext());
        }
    }
}

TEST(PathFollowTest, CarriesAPlayerAcrossAndBack) {
    Stage s("Platforms/PathPlatform", {0, 6});
    Object& rider = *s.platform->FindChild("Platform");
    PathFollow& follow = *rider.GetComponent<PathFollow>();
    EXPECT_EQ(rider.GetTransform().Position().xy(), (Vec2{2, 6})) << "starts on its first point, its deck from x = -1";
    // Dropped at x = 0, off the platform's centre at 2 but on its deck, so the ride also shows
    // that the player is not pulled to the middle.
    s.arena.one->GetTransform().SetPosition({0, 8, 0});
    Step(*s.arena.engine, 30);
    ASSERT_TRUE(s.arena.one->Controller()->State.IsCollidingBelow);
    // Measured after landing; the rest of the ride is compared with this distance.
    const float offset = s.arena.one->GetTransform().Position().x - rider.GetTransform().Position().x;
    std::vector<int> points{follow.CurrentIndex()};
    for (int i = 0; i < 60 * 9; ++i) {
        Step(*s.arena.engine);
        // Only changes of target are noted. A leg of 8 units takes 4 s, so the 9.5 s since the
        // start hold the way out to point 1, the way back to 0 and the start of a second trip.
        if (follow.CurrentIndex() != points.back()) points.push_back(follow.CurrentIndex());
        // A player made before the platform moves a step behind it: a turn costs it one step.
        ASSERT_NEAR(s.arena.one->GetTransform().Position().x - rider.GetTransform().Position().x, offset, 0.1f)
            << "the rider stays where it stands on it, frame " << i;
    }
    EXPECT_EQ(points, (std::vector<int>{1, 0, 1})) << "8 units at 2 per second, there and back";
}

TEST(PathFollowTest, LerpEasesTowardsEachPoint) {
    LevelObjectArena arena;
    Object& root = arena.Place("Platforms/PathPlatform", {0, 6});
    Object& rider = *root.FindChild("Platform");
    PathFollow& follow = *rider.GetComponent<PathFollow>();
    // Mode and speed are set before the frames below, so every measured frame moves by easing and
    // not at a constant speed.
    follow.Type = PathFollow::FollowType::Lerp;
    follow.Speed = 3;
    Step(*arena.engine, 2);
    const float first = rider.GetTransform().Position().x;
    Step(*arena.engine);
    const float second = rider.GetTransform().Position().x - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first) << "each step covers a share of what is left";
}

}  // namespace
