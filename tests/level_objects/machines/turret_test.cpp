// The turret on its own stage: its three aims, never a shot upwards, the warning and the
// bursts, the target lock (and a locked target that is destroyed), one shot chain after a
// quick loss and re-sight, and its switch-offs.
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/sound_bank.h"
#include "level_objects/machines/turret.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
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

constexpr Vec2 TurretAt{0, 6};

class TurretTest : public ::testing::Test {
protected:
    Turret& Place(Vec2 at = TurretAt) { return *arena.Place("Obstacles/Turret", at).GetComponent<Turret>(); }
    void Player(float x, float y = 0) { arena.one->GetTransform().SetPosition({x, y, 0}); }
    // Frames (from now) at which the turret shoots within the next `frames`.
    std::vector<int> Shots(int frames) {
        // Steps the engine itself, so a call also moves the game on by `frames`. Only trace lines
        // added after the call began are read, and a frame that adds several is read to the end;
        // frame numbers start at 1.
        std::vector<int> at;
        std::size_t seen = trace.Lines().size();
        for (int f = 1; f <= frames; ++f) {
            Step(*arena.engine);
            for (; seen < trace.Lines().size(); ++seen)
                if (trace.Lines()[seen].find(" shoots ") != std::string::npos) at.push_back(f);
        }
        return at;
    }
    // Something on the player's layer with the player's tag, as the sensor counts a player.
    Object& Dummy(Vec2 at) {
        Object& o = arena.engine->CreateObject("Dummy");
        o.SetLayer(Layers::Player);
        o.SetTag("Player");
        o.GetTransform().SetPosition({at, 0});
        o.AddComponent<BoxCollider2D>().Size = {1, 2};
        // Kinematic, so it stays where it is put instead of falling out of the turret's aim.
        o.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        return o;
    }

    LevelObjectArena arena;
    // Declared after the arena, whose engine it needs: members are built in this order and torn
    // down in reverse.
    TraceRecorder trace{*arena.engine};
};

struct AimCase {
    const char* name;
    float playerX;
    float barrel;  // degrees
    Vec2 direction;
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class TurretAimTest : public TurretTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(TurretAimTest, AimsDownOrAtFortyFiveDegrees) {
    const AimCase& c = GetParam();
    Player(c.playerX);
    Turret& turret = Place();
    Step(*arena.engine, 3);
    // The angle is compared in the range from 0 up to 360, so a barrel of -45 becomes 315, while
    // 45 gives 405 and wraps back to 45.
    EXPECT_NEAR(turret.Emitter()->GetTransform().LocalEulerZ(), std::fmod(c.barrel + 360, 360), 1e-4f);
    EXPECT_NEAR(turret.Direction().x, c.direction.x, 1e-4f);
    EXPECT_NEAR(turret.Direction().y, c.direction.y, 1e-4f);
    EXPECT_TRUE(turret.IsShooting());
}

constexpr float Diagonal = 0.70710678f;
// The turret snaps rather than tracks: a player 2 aside still gets a shot straight down, and one
// 2.5 aside and 6 below, really about 23 degrees off, gets the full 45. The switch lies between
// those two cases.
INSTANTIATE_TEST_SUITE_P(Aims, TurretAimTest,
                         ::testing::Values(AimCase{"StraightBelow", 0, 0, {0, -1}},
                                           AimCase{"TwoToTheRight", 2, 0, {0, -1}},
                                           AimCase{"TwoToTheLeft", -2, 0, {0, -1}},
                                           AimCase{"FartherRight", 2.5f, 45, {Diagonal, -Diagonal}},
                                           AimCase{"FartherLeft", -5, -45, {-Diagonal, -Diagonal}}),
                         [](const ::testing::TestParamInfo<AimCase>& info) { return info.param.name; });

TEST_F(TurretTest, WarnsThenFiresBurstsOfThreeOneSecondApart) {
    Player(1);
    Turret& turret = Place();
    Step(*arena.engine);
    ASSERT_TRUE(turret.IsShooting());
    int warnings = 0;
    for (AudioSource* s : arena.engine->FindObjectsOfType<AudioSource>())
        warnings += s->Clip() == SoundBank::Of(*arena.engine).Clip("turret_warn");
    EXPECT_EQ(warnings, 1);
    // 400 frames hold about six shots, so the gaps checked below cross from one burst of three
    // into the next, and a burst's end must add no extra pause.
    std::vector<int> shots = Shots(400);
    ASSERT_GE(shots.size(), 5u);
    EXPECT_NEAR(shots[0], 60, 1) << "FireDelay after the sighting";
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 60, 1);
    EXPECT_NE(trace.Text().find("shoots 3"), std::string::npos);
    EXPECT_EQ(trace.Text().find("shoots 4"), std::string::npos) << "a burst is three shots";
    EXPECT_GE(arena.Count("Enemies/Shot"), 1);
}

TEST_F(TurretTest, NeverShootsATargetAboveIt) {
    Player(0);
    Turret& turret = Place({0, -3});
    Step(*arena.engine, 3);
    EXPECT_FALSE(turret.IsShooting());
    EXPECT_TRUE(Shots(300).empty());
}

TEST_F(TurretTest, KeepsItsLockUntilTheTargetIsDestroyedThenTakesTheSensorsTarget) {
    // The real player stays out of range so that the two dummies are the only targets. Their
    // places tell them apart by the aim: 3 to the left is diagonal, 0.5 to the right is straight
    // down.
    Player(-60);
    Object& first = Dummy({-3, 0});
    Turret& turret = Place();
    Step(*arena.engine, 2);
    ASSERT_EQ(turret.LockedTarget(), &first);
    Object& second = Dummy({0.5f, 0});
    Step(*arena.engine, 5);
    EXPECT_EQ(turret.LockedTarget(), &first) << "the lock holds though another comes";
    EXPECT_LT(turret.Direction().x, 0) << "still aiming at the first";
    arena.engine->Destroy(first);
    Step(*arena.engine, 3);
    EXPECT_EQ(turret.LockedTarget(), &second);
    EXPECT_NEAR(turret.Direction().x, 0, 1e-4f);
}

TEST_F(TurretTest, AQuickLossAndReSightRunsOneShotChain) {
    Player(1);
    Place();
    Step(*arena.engine, 90);  // the first shot is out, the second due
    std::vector<int> shots;
    for (int round = 0; round < 4; ++round) {
        Player(-60);
        Step(*arena.engine, 2);
        Player(1);
        // A round is 2 + 40 = 42 frames, so a shot at frame 10 of round 2 is noted as 2 * 42 + 10
        // = 94.
        for (int f : Shots(40)) shots.push_back(round * 42 + f);
    }
    for (int f : Shots(400)) shots.push_back(4 * 42 + f);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], 59) << "two chains would fire closer together";
}

TEST_F(TurretTest, OpenDisarmsItAndCloseRearmsIt) {
    // Five aside gives a diagonal aim, so the barrel has to swing back visibly when it is
    // disarmed.
    Player(-5);
    Turret& turret = Place();
    // Half of the 60-frame wait before the first shot, so the switch-off must also stop a shot
    // that is already on its way.
    Step(*arena.engine, 30);
    turret.StartRoutine(turret.Open(0));
    Step(*arena.engine, 2);
    EXPECT_FALSE(turret.armed);
    EXPECT_TRUE(turret.GetComponent<Animator>()->GetBool("Off"));
    EXPECT_NEAR(turret.Emitter()->GetTransform().LocalEulerZ(), 0, 1e-4f) << "unarmed, it points down";
    EXPECT_TRUE(Shots(300).empty());
    turret.StartRoutine(turret.Close(0));
    // A first shot needs about 60 frames from the sighting, so 120 are enough for at least one.
    EXPECT_FALSE(Shots(120).empty()) << "armed again, it fires from the next sighting";
}

TEST_F(TurretTest, AnInstantOpenDisarmsItWithoutAnyPan) {
    Player(1);
    Turret& turret = Place();
    // Started before the turret's first step. 0.1 s is 6 frames, inside the 10 stepped next and
    // far ahead of the first shot at about 60.
    turret.StartRoutine(turret.InstantOpen(0.1f));
    Step(*arena.engine, 10);
    EXPECT_FALSE(turret.armed);
    EXPECT_TRUE(turret.GetComponent<Animator>()->GetBool("Off"));
    EXPECT_TRUE(Shots(300).empty());
    EXPECT_EQ(trace.Text().find("Camera pans"), std::string::npos);
}

}  // namespace
