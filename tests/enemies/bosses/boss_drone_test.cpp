// The drone on its real arena (World 8, level 56): it senses the player below, closes the
// arena and drops in (still, fast behind the camera, slower, a bounce, a hover while it takes
// the gems), then patrols from wall to wall firing down. It can be hurt only while it flies
// level; each hurt brings a ramming run and a climb back. Its death stops it with its gun off,
// and 4 s later the arena opens, remembered in the level's save. Whatever it had started
// before it died does nothing afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "drill_drone_arena.h"
#include "enemies/bosses/boss_drone.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "level_objects/machines/turret.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/camera_controller.h"

using namespace platform;
using namespace game;

namespace {

class BossDroneTest : public drill_drone_arena::ArenaTest {
protected:
    BossDroneTest() : ArenaTest(8, 56) {}
    void SetUp() override {
        ArenaTest::SetUp();
        drone = engine->FindObjectOfType<BossDrone>();
        ASSERT_NE(drone, nullptr);
    }

    Health& DroneHealth() { return *drone->GetComponent<Health>(); }
    Turret& Gun() { return *drone->GetComponent<Turret>(); }
    bool Flag(const char* name) { return drone->GetComponent<Animator>()->GetBool(name); }
    bool Trailing() { return drone->GetComponent<SpriteTrail>()->IsEmitting(); }
    float X() { return drone->GetTransform().Position().x; }
    float Y() { return drone->GetTransform().Position().y; }
    // A hit of the strongest shot, from player one.
    void Shoot() { DroneHealth().TakeDamage(ShotDamage, &PlayerOne()->GetObject(), false); }
    // A scripted kill that no threshold stops.
    void Kill() { DroneHealth().TakeDamage(1000, &drone->GetObject(), false); }
    void WalkIn() {
        WalkInUntil([&] { return drone->Started(); });
        Sturdy();
    }
    void WalkInAndWaitForThePatrol() {
        WalkIn();
        ASSERT_TRUE(RunUntil([&] { return drone->Patrolling(); }, 6));
    }
    // A hurt, answered after 0.833 s by a ramming run.
    void HurtAndWaitForTheRam() {
        ASSERT_TRUE(RunUntil([&] { return DroneHealth().MinDamageThreshold == 0 && !Flag("Hurt"); }, 10));
        Shoot();
        ASSERT_TRUE(RunUntil([&] { return drone->Ramming(); }, 1));
        Run(1.0f / 60);  // the next step sees it leave level flight
    }
    // After a death: still, gun off, nothing it had started moving it again.
    void ExpectStoppedForGood() {
        for (int i = 0; i < 7; ++i) {
            Run(1);
            EXPECT_EQ(drone->speed, (Vec2{0, 0})) << i;
            EXPECT_FALSE(drone->Ramming()) << i;
            EXPECT_FALSE(Trailing()) << i;
            EXPECT_FALSE(Gun().armed) << i;
            EXPECT_FALSE(Flag("Attack")) << i;
        }
    }

    static constexpr int ShotDamage = 2;
    BossDrone* drone = nullptr;
};

TEST_F(BossDroneTest, FightFromTheDropToTheOpenArena) {
    gm().SetPoints(250);
    Run(1);
    EXPECT_FALSE(drone->Started()) << "nobody below it yet";
    EXPECT_EQ(ClosedWalls(), 0);

    // The drop: walls closing, boss music, the players frozen; still for 1.25 s.
    WalkIn();
    EXPECT_FALSE(gm().CanMove);
    ASSERT_TRUE(SoundManager::Instance(*engine).bossMusic);
    EXPECT_TRUE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    const int walls = static_cast<int>(Walls().size());
    ASSERT_EQ(walls, 22);
    EXPECT_EQ(ClosedWalls(), walls);
    AIReact& sensor = *drone->GetComponent<AIReact>();
    EXPECT_EQ(sensor.radius, BossDrone::SensorRadius);
    EXPECT_FALSE(sensor.ReactSfx);
    const float top = Y();
    Run(1.2f);
    EXPECT_EQ(Y(), top);
    ASSERT_TRUE(RunUntil([&] { return drone->speed.y != 0; }, 0.2f));
    EXPECT_EQ(drone->speed.y, -10);
    EXPECT_EQ(Camera()._target.Get(), &drone->GetObject()) << "the camera follows it down";
    // Not open to hits while it drops.
    const int full = DroneHealth().CurrentHealth;
    Run(0.1f);
    Shoot();
    EXPECT_EQ(DroneHealth().CurrentHealth, full);
    ASSERT_TRUE(RunUntil([&] { return drone->speed.y == -4; }, 1.3f));
    EXPECT_FALSE(Camera().FollowsPlayer) << "frozen over the arena";
    ASSERT_TRUE(RunUntil([&] { return drone->speed.y == 2; }, 0.3f));
    ASSERT_TRUE(RunUntil([&] { return drone->speed.y == 0; }, 0.3f));
    EXPECT_NEAR(Y(), top - 10 * 1.25f - 4 * 0.225f + 2 * 0.25f, 0.2f);
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(drone->stolenGemCount, 250);
    EXPECT_FALSE(drone->Patrolling());
    ASSERT_TRUE(RunUntil([&] { return drone->Patrolling(); }, 1.3f));
    EXPECT_EQ(drone->speed, (Vec2{-BossDrone::PatrolSpeed, 0}));
    EXPECT_TRUE(gm().CanMove);
    EXPECT_TRUE(Gun().armed);
    const float patrolY = Y();

    // Walls turn it two units short of them.
    ASSERT_TRUE(RunUntil([&] { return drone->speed.x > 0; }, 6));
    const float turnedAt = X();
    EXPECT_EQ(drone->GetTransform().LocalScale().x, -1);
    EXPECT_NEAR(turnedAt, -16 + BossDrone::WallReach, 0.15f) << "the left wall's face is at x -16";
    ASSERT_TRUE(RunUntil([&] { return X() > -5; }, 3));
    Screenshot("drone.png");

    // A hurt while level: 0.833 s later a ramming run, forward and down, immune, trailing,
    // gun off; 3 s later the climb back at the patrol speed; 3 s later level again.
    HurtAndWaitForTheRam();
    EXPECT_EQ(drone->speed.x, -BossDrone::RamSpeed * drone->GetTransform().LocalScale().x);
    EXPECT_EQ(drone->speed.y, -2);
    EXPECT_TRUE(Trailing());
    EXPECT_FALSE(Gun().armed);
    EXPECT_TRUE(Flag("Attack"));
    EXPECT_FALSE(Flag("Hurt"));
    EXPECT_EQ(DroneHealth().MinDamageThreshold, 100);
    const int rammed = DroneHealth().CurrentHealth;
    Shoot();
    EXPECT_EQ(DroneHealth().CurrentHealth, rammed) << "immune while ramming";
    ASSERT_TRUE(RunUntil([&] { return !drone->Ramming(); }, 3.1f));
    EXPECT_EQ(std::fabs(drone->speed.x), BossDrone::PatrolSpeed);
    EXPECT_EQ(drone->speed.y, 2);
    EXPECT_FALSE(Trailing());
    EXPECT_TRUE(Gun().armed);
    Run(1);
    EXPECT_EQ(DroneHealth().MinDamageThreshold, 100) << "immune while climbing";
    ASSERT_TRUE(RunUntil([&] { return drone->speed.y == 0; }, 2.1f));
    Run(1.0f / 60);
    EXPECT_NEAR(Y(), patrolY, 0.1f) << "back at its patrol height";
    EXPECT_EQ(DroneHealth().MinDamageThreshold, 0);

    // Hit whenever it flies level until it falls: it stops in place with its gun off.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (DroneHealth().MinDamageThreshold == 0 && !Flag("Hurt") && !Flag("Dying")) Shoot();
            return drone->IsDying();
        },
        120));
    EXPECT_EQ(drone->speed, (Vec2{0, 0}));
    EXPECT_FALSE(Gun().armed);
    EXPECT_FALSE(Gun().Enabled());
    EXPECT_FALSE(Gun().Emitter()->Enabled()) << "the barrel is hidden";
    EXPECT_FALSE(drone->GetComponent<AIReact>()->Enabled());
    ExpectTheArenaOpensAfter<BossDrone>(BossDrone::DeathDelay, 250);
}

// Played with the gun: from the left ledge, level with its patrol, the player's own shots hurt
// it while it flies level, and it answers with a ram.
TEST_F(BossDroneTest, ShotsFromTheLedgeHurtItAsItPatrols) {
    WalkInAndWaitForThePatrol();
    Transform& p = PlayerOne()->GetTransform();
    p.SetPosition({-12, -3, p.Position().z});
    Key("Right", true);
    Run(1.0f / 60);
    Key("Right", false);
    const int full = DroneHealth().CurrentHealth;
    Key("X", true);
    ASSERT_TRUE(RunUntil([&] { return DroneHealth().CurrentHealth < full; }, 8)) << "no shot ever hurt it";
    Key("X", false);
    EXPECT_TRUE(RunUntil([&] { return drone->Ramming(); }, 1));
}

TEST_F(BossDroneTest, RammingItLooksFourUnitsAheadForWalls) {
    WalkInAndWaitForThePatrol();
    HurtAndWaitForTheRam();
    const float heading = drone->speed.x;
    ASSERT_TRUE(RunUntil([&] { return drone->speed.x == -heading; }, 3));
    const float wallFace = heading < 0 ? -16 : 10;
    EXPECT_NEAR(std::fabs(X() - wallFace), BossDrone::RamWallReach, 0.25f);
    EXPECT_EQ(drone->GetTransform().LocalScale().x, heading < 0 ? -1 : 1);
}

// The attack a hurt started, due 0.833 s later, never comes once the drone is dying.
TEST_F(BossDroneTest, APendingAttackDoesNothingOnceItIsDying) {
    WalkInAndWaitForThePatrol();
    Shoot();
    Run(0.3f);
    Kill();
    ExpectStoppedForGood();
    ASSERT_TRUE(RunUntil([&] { return LevelVariables::bossDefeated; }, 1)) << "the fight still ends";
}

// Killed mid-ram, the end of the run and the climb after it do nothing.
TEST_F(BossDroneTest, KilledWhileRammingItStaysStopped) {
    WalkInAndWaitForThePatrol();
    HurtAndWaitForTheRam();
    Run(1);
    Kill();
    ExpectStoppedForGood();
}

// Beaten while it hovers, it never sets off on patrol, and the players are free all the same.
TEST_F(BossDroneTest, KilledWhileHoveringItNeverPatrols) {
    WalkIn();
    ASSERT_TRUE(RunUntil([&] { return drone->speed.y == 0 && Y() < 0; }, 4));
    Kill();
    Run(1.5f);
    EXPECT_FALSE(drone->Patrolling());
    EXPECT_TRUE(gm().CanMove);
    ExpectStoppedForGood();
}

TEST_F(BossDroneTest, ABeatenDroneStaysAway) {
    std::string blocks;
    for (int i = 0; i < 22; ++i) blocks += i ? ", true" : "true";
    Load("{\"bossDefeated\": true, \"blockState\": [" + blocks + "]}");
    EXPECT_EQ(engine->FindObjectOfType<BossDrone>(), nullptr);
    EXPECT_TRUE(engine->FindObjectsOfType<BossWall>().empty());
    Key("Right", true);
    Run(3);
    EXPECT_TRUE(gm().CanMove) << "no fight starts";
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

}  // namespace
