// The drill on its real arena (World 9, level 63): it wakes when the player comes near,
// closes the arena, speaks, takes the gems and hops from wall to wall; its weak points count
// only at their base angle, in the order Bottom, Left, Top, Right, each followed 2 s later by
// a quarter turn; after a last turn back to the start it dies and the arena opens 3 s later,
// remembered in the level's save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "drill_drone_arena.h"
#include "enemies/bosses/boss_drill.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "platform/anim/animator.h"
#include "player/camera_controller.h"

using namespace platform;
using namespace game;

namespace {

class BossDrillTest : public drill_drone_arena::ArenaTest {
protected:
    BossDrillTest() : ArenaTest(9, 63) {}
    void SetUp() override {
        ArenaTest::SetUp();
        drill = engine->FindObjectOfType<BossDrill>();
        ASSERT_NE(drill, nullptr);
    }

    BoxCollider2D& Box() { return *drill->GetComponent<BoxCollider2D>(); }
    EnemyController& Controller() { return *drill->GetComponent<EnemyController>(); }
    Transform& BaseTransform() { return drill->Base->GetTransform(); }
    // Hits of the strongest shot, from player one, until the weak point is destroyed.
    void Destroy(Health& point) {
        for (int i = 0; i < 20 && point.CurrentHealth > 0; ++i) {
            point.TakeDamage(ShotDamage, &PlayerOne()->GetObject(), false);
            Run(0.1f);
        }
        ASSERT_LE(point.CurrentHealth, 0) << point.GetObject().Name();
    }
    void WakeUp() {
        WalkInUntil([&] { return drill->awake; });
        Sturdy();
    }
    void WakeUpAndWaitTillReady() {
        WakeUp();
        ASSERT_TRUE(RunUntil([&] { return drill->ready; }, 4));
    }

    static constexpr int ShotDamage = 2;
    static constexpr float RightWallFace = 10;  // the closed right wall's inner face
    BossDrill* drill = nullptr;
};

TEST_F(BossDrillTest, FightFromTheWakeToTheOpenArena) {
    gm().SetPoints(250);
    EXPECT_EQ(drill->BaseAngle(), 0);
    EXPECT_EQ(ClosedWalls(), 0);
    Run(1);
    EXPECT_FALSE(drill->awake) << "nobody near it yet";

    // The wake: the arena closes around the frozen players, the camera stops, boss music.
    WakeUp();
    EXPECT_FALSE(gm().CanMove);
    EXPECT_FALSE(engine->FindWithTag("MainCamera")->GetComponent<CameraController>()->FollowsPlayer);
    ASSERT_TRUE(SoundManager::Instance(*engine).bossMusic);
    EXPECT_TRUE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    const int walls = static_cast<int>(Walls().size());
    ASSERT_EQ(walls, 20);
    EXPECT_EQ(ClosedWalls(), walls);

    // The opening: a line at 1 s, the gems taken at 2 s, hopping at 3 s.
    Run(0.9f);
    EXPECT_FALSE(Traced("event speech"));
    Run(0.2f);
    EXPECT_TRUE(Traced("event speech"));
    Run(0.8f);
    EXPECT_EQ(gm().Points(), 250);
    Run(0.2f);
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(drill->stolenGemCount, 250);
    EXPECT_FALSE(drill->ready);
    const float startX = drill->GetTransform().Position().x;
    Run(1);
    EXPECT_TRUE(drill->ready);
    EXPECT_TRUE(gm().CanMove) << "the bars went out 3 s after the wake";
    Run(0.5f);
    EXPECT_NE(drill->GetTransform().Position().x, startX) << "it hops along";
    EXPECT_EQ(std::abs(Controller().Speed().x), drill->SideForce);

    // The weak points in phase order, each followed 2 s later by a quarter turn.
    for (int phase = 0; phase < 4; ++phase) {
        SCOPED_TRACE(phase);
        ASSERT_EQ(drill->phase, phase);
        Health* point = drill->WeakPoint(phase);
        ASSERT_NE(point, nullptr);
        Destroy(*point);
        ASSERT_TRUE(RunUntil([&] { return drill->phase == phase + 1; }, 0.2f));
        EXPECT_EQ(Box().Offset, BossDrill::TurningOffset);
        Run(1.8f);
        EXPECT_FALSE(drill->canRotate);
        EXPECT_TRUE(BossDrill::SameAngle(drill->BaseAngle(), BossDrill::PhaseAngle(phase)));
        ASSERT_TRUE(RunUntil([&] { return drill->canRotate; }, 0.3f));
        EXPECT_EQ(drill->rotationTarget, BossDrill::PhaseAngle(phase + 1));
        if (phase == 0) Screenshot("drill.png");
        ASSERT_TRUE(RunUntil([&] { return !drill->canRotate; }, 2));
        EXPECT_EQ(BaseTransform().LocalEulerZ(), phase == 3 ? 0 : 360 + BossDrill::PhaseAngle(phase + 1))
            << "set exactly to the target";
        EXPECT_EQ(Box().Offset, BossDrill::StandingOffset);
        EXPECT_GE(drill->GetTransform().Position().y, BossDrill::FloorY);
    }

    // After the last turn, back at the start, it dies; the arena opens 3 s later.
    ASSERT_TRUE(RunUntil([&] { return drill->phase == BossDrill::Dying; }, 0.2f));
    EXPECT_TRUE(drill->GetComponent<Animator>()->GetBool("Dying"));
    const Vec3 deathPlace = drill->GetTransform().Position();
    Run(2);
    EXPECT_EQ(drill->GetTransform().Position().x, deathPlace.x) << "a dying drill neither hops nor runs";
    ExpectTheArenaOpensAfter<BossDrill>(BossDrill::DeathDelay - 2, 250);
}

// Played with the gun: from the left ledge the player's own shots reach the base's lower weak
// point as the drill hops by, while its body deflects them.
TEST_F(BossDrillTest, ShotsFromTheLedgeReachTheLowerWeakPoint) {
    WakeUpAndWaitTillReady();
    Transform& p = PlayerOne()->GetTransform();
    p.SetPosition({-13, -21, p.Position().z});
    Key("Right", true);
    Run(1.0f / 60);
    Key("Right", false);
    const int full = drill->Bottom->CurrentHealth;
    Key("X", true);
    ASSERT_TRUE(RunUntil([&] { return drill->Bottom->CurrentHealth < full; }, 10)) << "no shot ever reached it";
    EXPECT_EQ(drill->Top->CurrentHealth, full);
}

TEST_F(BossDrillTest, AWeakPointDestroyedOutOfTurnWaitsForItsAngle) {
    WakeUpAndWaitTillReady();
    Destroy(*drill->Left);
    Run(1);
    EXPECT_EQ(drill->phase, 0) << "Left counts only at -90";
    EXPECT_FALSE(drill->canRotate);
    Destroy(*drill->Bottom);
    ASSERT_TRUE(RunUntil([&] { return drill->phase == 1; }, 0.2f));
    // The base reaches -90 with Left already gone: the next turn is on its way at once.
    ASSERT_TRUE(RunUntil([&] { return drill->phase == 2; }, 4));
    EXPECT_EQ(drill->BaseAngle(), -90);
    EXPECT_EQ(drill->rotationTarget, -90);
}

// The base read back a hair short of its quarter turn still counts as there, so the fight can
// always end; a real miss does not.
TEST_F(BossDrillTest, TheWeakPointAngleTestHasATolerance) {
    struct Case {
        float reading;  // the base's orientation as read back, 0 to 360
        bool counts;
    };
    for (const Case& c : {Case{270.00003f, true}, Case{269.99997f, true}, Case{270.5f, false}, Case{268.0f, false}}) {
        SCOPED_TRACE(c.reading);
        Load();
        drill = engine->FindObjectOfType<BossDrill>();
        WakeUpAndWaitTillReady();
        drill->phase = 1;
        drill->rotationTarget = -90;
        BaseTransform().SetLocalEulerZ(c.reading);
        Destroy(*drill->Left);
        Run(0.2f);
        EXPECT_EQ(drill->phase, c.counts ? 2 : 1);
    }
    EXPECT_TRUE(BossDrill::SameAngle(-0.00003f, 0));
    EXPECT_TRUE(BossDrill::SameAngle(-359.99997f, 0)) << "a full turn is the start";
    EXPECT_FALSE(BossDrill::SameAngle(-90.5f, -90));
}

TEST_F(BossDrillTest, ClockwiseTurnsReachEachTargetAndAnticlockwiseOnesWrapPastIt) {
    struct Case {
        float speed;
        int stepsToFirstTarget;  // at most
    };
    for (const Case& c : {Case{-90, 62}, Case{90, 2}}) {
        SCOPED_TRACE(c.speed);
        Load();
        drill = engine->FindObjectOfType<BossDrill>();
        WakeUpAndWaitTillReady();
        drill->RotatonSpeed = c.speed;
        Destroy(*drill->Bottom);
        ASSERT_TRUE(RunUntil([&] { return drill->canRotate; }, 2.5f));
        int steps = 0;
        while (drill->canRotate && steps < 200) {
            Run(1.0f / 60);
            ++steps;
        }
        EXPECT_LE(steps, c.stepsToFirstTarget);
        EXPECT_EQ(drill->BaseAngle(), -90);
    }
}

TEST_F(BossDrillTest, StoppedDeadItHeadsForPlayerOneAndWallsSendItBack) {
    WakeUpAndWaitTillReady();
    EnemyController& controller = Controller();
    for (float playerX : {-12.0f, 8.0f}) {
        SCOPED_TRACE(playerX);
        Transform& p = PlayerOne()->GetTransform();
        p.SetPosition({playerX, p.Position().y, p.Position().z});
        drill->GetTransform().SetPosition({-3, BossDrill::FloorY, drill->GetTransform().Position().z});
        controller.SetHorizontalForce(0);
        Run(1.0f / 60);
        EXPECT_EQ(controller.Speed().x, playerX > -3 ? drill->SideForce : -drill->SideForce);
    }
    // Heading right, it meets the closed right wall (face at x 10) and turns back; met in a
    // hop it stops at the face, never inside it.
    const float halfWidth = Box().Size.x / 2;
    float farthest = -100;
    ASSERT_TRUE(RunUntil(
        [&] {
            farthest = std::max(farthest, drill->GetTransform().Position().x + halfWidth);
            return controller.Speed().x < 0;
        },
        5));
    EXPECT_GT(farthest, RightWallFace - 0.5f) << "turned back short of the wall";
    EXPECT_LE(farthest, RightWallFace + 1e-3f) << "got into the wall";
    Run(2.0f / 60);
    EXPECT_EQ(controller.Speed().x, -drill->SideForce);
}

TEST_F(BossDrillTest, ABeatenDrillStaysAway) {
    std::string blocks;
    for (int i = 0; i < 20; ++i) blocks += i ? ", true" : "true";
    Load("{\"bossDefeated\": true, \"blockState\": [" + blocks + "]}");
    EXPECT_EQ(engine->FindObjectOfType<BossDrill>(), nullptr);
    EXPECT_TRUE(engine->FindObjectsOfType<BossWall>().empty());
    Key("Right", true);
    Run(3);
    EXPECT_TRUE(gm().CanMove) << "no fight starts";
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

}  // namespace
