// The laser on its own stage: the beam fitted to the wall in the four directions (and left
// alone at other angles or past its reach), the sensor laser's cycle, the switch laser, and
// its switch-offs: the hum stops with the beam and one fire chain runs at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "level_objects/machines/laser.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

class LaserTest : public ::testing::Test {
protected:
    void Wall(Vec2 at, Vec2 size) {
        Object& wall = arena.engine->CreateObject("Wall");
        wall.SetLayer(Layers::Platforms);
        wall.GetTransform().SetPosition({at, 0});
        // The box is centred on the given point, so its faces lie half the size away; tests work
        // out beam lengths from the face.
        wall.AddComponent<BoxCollider2D>().Size = size;
    }
    Laser& Place(const char* path, Vec2 at, float rotation = 0) {
        Object& o = arena.Place(path, at);
        o.GetTransform().SetLocalEulerZ(rotation);
        return *o.GetComponent<Laser>();
    }
    // Counts matching trace lines since the fixture was built, not since the last call, so
    // expected numbers are totals for the whole test.
    int Count(const std::string& what) {
        int n = 0;
        for (const std::string& line : trace->Lines()) n += line.find(what) != std::string::npos;
        return n;
    }
    // Far enough off that a sensor laser near the origin does not see the player; PlayerBack puts
    // him 4 units below one placed at (0, 4).
    void PlayerAway() { arena.one->GetTransform().SetPosition({-60, 0, 0}); }
    void PlayerBack() { arena.one->GetTransform().SetPosition({0, 0, 0}); }

    LevelObjectArena arena;
    // Declared after the arena because it is built from the arena's engine, and so it is also
    // destroyed before that engine.
    std::unique_ptr<TraceRecorder> trace = std::make_unique<TraceRecorder>(*arena.engine);
};

struct FitCase {
    const char* name;
    float rotation;
    Vec2 direction;
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LaserFitTest : public LaserTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LaserFitTest, FitsTheBeamToTheFirstWall) {
    const FitCase& c = GetParam();
    const Vec2 at{0, 20};
    // A wall whose near face is 7 units away along the firing direction.
    Wall(at + c.direction * 8, {2, 2});
    Laser& laser = Place("Obstacles/Laser", at, c.rotation);
    Step(*arena.engine, 3);
    // An exact comparison: the direction must be a pure axis vector, without the rounding residue
    // that a sine or cosine of 90 or 180 degrees leaves.
    ASSERT_EQ(laser.FiringDirection().x, c.direction.x);
    ASSERT_EQ(laser.FiringDirection().y, c.direction.y);
    const float signedLength = c.direction.x != 0 ? -7.0f : 7.0f;  // sideways beams are mirrored
    EXPECT_NEAR(laser.Beam()->GetTransform().LocalScale().y, signedLength * laser.laserScale, 1e-4f);
    const Vec2 hit = at + c.direction * 7;
    const Vec2 beam = laser.Beam()->GetTransform().Position().xy();
    const Vec2 splash = laser.Splash()->GetTransform().Position().xy();
    // The beam's middle lies halfway to the wall and the splash half a unit short of it. Firing
    // down from y = 20 the hit is at 13, so the beam is at 16.5, the splash at 13.5 and the smoke
    // at 14; firing up, the hit is at 27 and the smoke at 28.5.
    if (c.direction.x != 0) {
        EXPECT_NEAR(beam.x, (at.x + hit.x) / 2, 1e-4f);
        EXPECT_NEAR(splash.x, hit.x - c.direction.x * 0.5f, 1e-4f);
        EXPECT_NEAR(laser.Smoke()->GetTransform().EulerZ(), c.direction.x > 0 ? 270 : 90, 1e-4f);
    } else {
        EXPECT_NEAR(beam.y, (at.y + hit.y) / 2, 1e-4f);
        EXPECT_NEAR(splash.y, hit.y - c.direction.y * 0.5f, 1e-4f);
        EXPECT_NEAR(laser.Smoke()->GetTransform().Position().y, hit.y + (c.direction.y > 0 ? 1.5f : 1), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rotations, LaserFitTest,
                         ::testing::Values(FitCase{"Down", 0, {0, -1}}, FitCase{"Right", 90, {1, 0}},
                                           FitCase{"Up", 180, {0, 1}}, FitCase{"Left", 270, {-1, 0}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST_F(LaserTest, ABeamReachesEightyUnitsAndOtherAnglesKeepTheAuthoredBeam) {
    // The centre is at y = 20.5 and the height is 1, so the top face is at 21: 79 below the laser
    // at 100 and 80.5 below the one at 101.5, on either side of the 80-unit reach.
    Wall({0, 100 - 79.5f}, {200, 1});  // face 79 below the first laser
    Laser& near = Place("Obstacles/Laser", {0, 100});
    Laser& far = Place("Obstacles/Laser", {0, 101.5f});  // 80.5 above it
    Laser& turned = Place("Obstacles/Laser", {5, 100}, 45);
    // Read before the first frame, while the beam is still unfitted. It serves for the turned
    // laser too, which comes from the same template.
    const Vec3 authored = far.Beam()->GetTransform().LocalScale();
    Step(*arena.engine, 3);
    EXPECT_NEAR(near.Beam()->GetTransform().LocalScale().y, 79, 1e-3f);
    EXPECT_EQ(far.Beam()->GetTransform().LocalScale().y, authored.y) << "nothing within 80";
    EXPECT_EQ(turned.Beam()->GetTransform().LocalScale().y, authored.y);
}

TEST_F(LaserTest, ASensorLaserChargesFiresAndRestsWhileThePlayerIsNear) {
    PlayerAway();
    Laser& laser = Place("Obstacles/SensorLaser", {0, 4});
    EXPECT_EQ(laser.laserScale, 0.5f);
    Step(*arena.engine, 10);
    ASSERT_FALSE(laser.Active());
    PlayerBack();
    // -1 means not seen yet. Each mark is set once and, after the beam's, only when the one before
    // it is known, so the second charge cannot be mistaken for the first.
    int charge = -1, beam = -1, off = -1, again = -1;
    bool humWithBeam = true;
    // One round takes about 6 + 40 + 120 + 240 = 406 frames, so 500 take in the second charge but
    // not a third, which would come near 806.
    for (int frame = 0; frame < 500; ++frame) {
        Step(*arena.engine);
        if (charge < 0 && laser.Active()) charge = frame;
        if (beam < 0 && laser.BeamShown()) beam = frame;
        if (beam >= 0 && off < 0 && !laser.BeamShown()) off = frame;
        if (off >= 0 && again < 0 && laser.Active()) again = frame;
        if (laser.BeamShown() != laser.Humming()) humWithBeam = false;
    }
    EXPECT_NEAR(charge, 6, 1) << "0.1 s after the sighting";
    EXPECT_NEAR(beam - charge, 40, 1) << "charge 0.667 s";
    EXPECT_NEAR(off - beam, 120, 1) << "beam and hum 2 s";
    EXPECT_NEAR(again - off, 240, 1) << "FireRate 4 s before the next charge";
    EXPECT_TRUE(humWithBeam);
    EXPECT_EQ(Count(" charges"), 2);
}

TEST_F(LaserTest, ASensorLaserStopsCyclingWhenThePlayerLeaves) {
    Laser& laser = Place("Obstacles/SensorLaser", {0, 4});
    // The beam appears at about frame 46 (6 for the sighting, 40 for the charge) and would last to
    // about 166, so the player leaves while it burns.
    Step(*arena.engine, 60);
    ASSERT_TRUE(laser.BeamShown());
    PlayerAway();
    Step(*arena.engine, 600);
    EXPECT_FALSE(laser.Active());
    EXPECT_EQ(Count(" charges"), 1);
}

TEST_F(LaserTest, ASwitchLaserBurnsUntilItIsOpenedAndItsHumStopsWithIt) {
    PlayerAway();
    Laser& laser = Place("Obstacles/Laser", {0, 4});
    ASSERT_TRUE(laser.IsSwitchLaser());
    ASSERT_FALSE(laser.OnTimer);
    // 0.5 s is 30 frames and the charge 40, with 2 to spare.
    Step(*arena.engine, 30 + 42);
    EXPECT_TRUE(laser.BeamShown()) << "0.5 s, then the charge";
    // Ten seconds is far beyond the 2 s a sensor laser's beam lasts, so only Open can end this
    // one.
    Step(*arena.engine, 600);
    EXPECT_TRUE(laser.BeamShown());
    EXPECT_TRUE(laser.Humming());
    laser.StartRoutine(laser.Open(0));
    Step(*arena.engine, 29);
    EXPECT_TRUE(laser.BeamShown());
    Step(*arena.engine, 3);
    EXPECT_FALSE(laser.BeamShown()) << "0.5 s after Open";
    EXPECT_FALSE(laser.Humming());
    Step(*arena.engine, 600);
    EXPECT_FALSE(laser.BeamShown());
}

TEST_F(LaserTest, ATimedSwitchLaserFiresOnce) {
    PlayerAway();
    Laser& laser = Place("Obstacles/Laser", {0, 4});
    laser.OnTimer = true;
    Step(*arena.engine, 72);
    EXPECT_TRUE(laser.BeamShown());
    // The beam starts at about frame 70 and lasts 120, so it is over by 194. The 600 frames after
    // that would leave room for a 4 s pause and another charge, if there were one.
    Step(*arena.engine, 122);
    EXPECT_FALSE(laser.BeamShown());
    EXPECT_FALSE(laser.Humming());
    Step(*arena.engine, 600);
    EXPECT_EQ(Count(" charges"), 1);
}

TEST_F(LaserTest, AnInstantSwitchOffBeforeTheChargeNeverShowsTheBeam) {
    Laser& laser = Place("Obstacles/Laser", {0, 4});
    laser.StartRoutine(laser.InstantOpen(0.1f));
    // The switch-off comes after 6 frames, inside the 30-frame wait before the charge. 300 frames
    // reach well past the time the beam would have appeared, so a charge that was merely delayed
    // would be counted.
    Step(*arena.engine, 300);
    EXPECT_TRUE(laser.Deactivated());
    EXPECT_EQ(Count(" charges"), 0);
}

TEST_F(LaserTest, AnInstantSwitchOffMidBeamStopsTheHum) {
    Laser& laser = Place("Obstacles/Laser", {0, 4});
    Step(*arena.engine, 80);
    ASSERT_TRUE(laser.Humming());
    laser.StartRoutine(laser.InstantOpen(0));
    // InstantOpen(0) must act within two frames, where Open(0) lets the beam burn another 0.5 s.
    Step(*arena.engine, 2);
    EXPECT_FALSE(laser.BeamShown());
    EXPECT_FALSE(laser.Humming());
}

TEST_F(LaserTest, AnOpenMidBeamTurnsASensorLaserOffOnceAndItCyclesOnInOneChain) {
    Laser& laser = Place("Obstacles/SensorLaser", {0, 4});
    Step(*arena.engine, 60);
    ASSERT_TRUE(laser.BeamShown());
    laser.StartRoutine(laser.Open(0));
    // Open comes at frame 60 and cuts the beam at about 90, well before its natural end near 166.
    // For a sensor laser this ends only the current beam, and the pause before the next charge
    // runs from the cut.
    Step(*arena.engine, 32);
    EXPECT_FALSE(laser.BeamShown()) << "0.5 s after Open, before its 2 s were up";
    EXPECT_FALSE(laser.Humming());
    // The old chain's own end would have come now and started a second chain.
    Step(*arena.engine, 240 + 60);
    EXPECT_EQ(Count(" charges"), 2) << "the next cycle after FireRate";
    Step(*arena.engine, 1200);
    // One chain: a cycle every 0.667 + 2 + 4 s from there.
    EXPECT_EQ(Count(" charges"), 2 + 1200 / 400);
}

TEST_F(LaserTest, AReSightingDuringThePauseStartsNoSecondChain) {
    Laser& laser = Place("Obstacles/SensorLaser", {0, 4});
    // Frame 185: the beam ended near 166 and the next charge is due near 406, so all three returns
    // below fall inside the pause.
    Step(*arena.engine, 60 + 125);  // the first beam is over, the pause runs
    ASSERT_FALSE(laser.Active());
    for (int i = 0; i < 3; ++i) {
        PlayerAway();
        Step(*arena.engine, 5);
        PlayerBack();
        Step(*arena.engine, 5);
    }
    // Runs to about frame 615, past the due second charge and short of a third near 806. A chain
    // started by a return would have charged soon after it and made the count 3 or more.
    Step(*arena.engine, 400);
    EXPECT_EQ(Count(" charges"), 2);
}

}  // namespace
