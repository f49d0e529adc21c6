// The surface crawler ("Enemies/Crawler") in rooms built beside the controller arena: it
// attaches 0.025 s after it is made by its four probes (floor before ceiling), turns and
// shifts for the surface it found, crawls its surface end to end, and a respawn puts it back
// where it attached without undoing its turn; a respawn before it attached only wakes it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "enemies/ai/ai_omni_walk.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "game/level/check_point.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::AIOmniWalk;
using testing_support::EnemyArena;
using testing_support::Solid;

namespace {

// The pieces, high above the arena's floor so that it is out of every probe's reach.
// A low tunnel at x 300..310 (floor top 20, ceiling bottom 22.5); a ceiling alone over
// x 320..330 (bottom 40); a wall whose right face is x 340; a wall whose left face is x 360;
// a closed chamber x 400..410, y 20..26.
struct Rooms {
    EnemyArena a = EnemyArena::Make();
    Rooms() {
        Engine& e = a.engine();
        Solid(e, 300, 19, 310, 20);
        Solid(e, 300, 22.5f, 310, 23.5f);
        Solid(e, 320, 40, 330, 41);
        Solid(e, 339, 30, 340, 50);
        Solid(e, 360, 30, 361, 50);
        Solid(e, 399, 19, 411, 20);
        Solid(e, 399, 26, 411, 27);
        Solid(e, 399, 20, 400, 26);
        Solid(e, 410, 20, 411, 26);
    }
    AIOmniWalk& Crawler(Vec2 at, AIOmniWalk::Vec4 offsets = {}) {
        Object* o = a.engine().Instantiate("Enemies/Crawler", {at, 0});
        auto& walk = *o->GetComponent<AIOmniWalk>();
        walk.Offsets = offsets;  // read when it attaches
        return walk;
    }
};

Vec2 At(const Component& c) {
    return c.GetTransform().Position().xy();
}
float Rotation(const Component& c) {
    return c.GetTransform().EulerZ();
}

struct Attach {
    const char* name;
    Vec2 at;
    float rotation;
    Vec2 shift;        // how far attaching moves it, with the offsets below
    bool smallerBox;   // the box shrinks to 0.99 x 0.99 off the floor
    float boxOffsetY;  // the box's local offset afterwards (the template's is -0.5)
};
void PrintTo(const Attach& c, std::ostream* os) {
    *os << c.name;
}

constexpr AIOmniWalk::Vec4 TestOffsets{0.1f, 0.2f, 0.3f, 0.4f};  // ceiling, right wall, floor, left wall

class CrawlerAttachTest : public ::testing::TestWithParam<Attach> {};

TEST_P(CrawlerAttachTest, FindsItsSurfaceAfterAFortiethOfASecondAndTurnsAndShiftsForIt) {
    const Attach& c = GetParam();
    Rooms rooms;
    AIOmniWalk& walk = rooms.Crawler(c.at, TestOffsets);
    rooms.a.Step();
    EXPECT_FALSE(walk.canUpdate) << "a sixtieth of a second in";
    EXPECT_EQ(Rotation(walk), 0);
    rooms.a.Step();
    ASSERT_TRUE(walk.canUpdate);
    EXPECT_EQ(Rotation(walk), c.rotation);
    EXPECT_NEAR(At(walk).x, c.at.x + c.shift.x, 1e-4f);
    EXPECT_NEAR(At(walk).y, c.at.y + c.shift.y, 1e-4f);
    auto* box = walk.GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->Size == (Vec2{0.99f, 0.99f}), c.smallerBox);
    EXPECT_NEAR(box->Offset.y, c.boxOffsetY, 1e-5f);
    EXPECT_FLOAT_EQ(walk.ProbeLength(), 2.5f) << "its 2-unit sprite and half a unit";
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, CrawlerAttachTest,
    ::testing::Values(Attach{"FloorBeforeCeiling", {305, 21.2f}, 0, {0, -0.3f}, false, -0.8f},
                      Attach{"CeilingTurnsHalfRound", {325, 39}, 180, {0, -0.1f}, true, -0.6f},
                      Attach{"WallOnTheLeft", {341, 40}, 270, {0.4f, 0}, true, -0.9f},
                      Attach{"WallOnTheRight", {359, 40}, 90, {-0.2f, 0}, true, -0.7f},
                      Attach{"NothingStaysUpright", {380, 40}, 0, {0, 0}, true, -0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrawlerTest, OnTheCeilingItsRightIsTheWorldsLeftAndAShooterAimsAlongIt) {
    Rooms rooms;
    AIOmniWalk& walk = rooms.Crawler({325, 39});
    auto& shoot = walk.GetObject().AddComponent<game::AIShootOnSight>();
    rooms.a.Step(2);
    EXPECT_EQ(walk.Direction(), (Vec2{-1, 0}));
    EXPECT_FLOAT_EQ(shoot.AimAngle, 90);
    rooms.a.Step(30);
    EXPECT_LT(At(walk).x, 325 - 0.5f);
    EXPECT_NEAR(At(walk).y, 39, 1e-4f) << "it stays under the ceiling";
}

// Round a closed chamber's floor and up and down its walls: it turns short of each wall.
TEST(CrawlerTest, RunsItsSurfaceFromEndToEnd) {
    Rooms rooms;
    AIOmniWalk& floor = rooms.Crawler({405, 21});
    AIOmniWalk& wall = rooms.Crawler({401, 23});
    float least = 500, most = 0, lowest = 100, highest = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        rooms.a.Step();
        least = std::min(least, At(floor).x);
        most = std::max(most, At(floor).x);
        lowest = std::min(lowest, At(wall).y);
        highest = std::max(highest, At(wall).y);
    }
    EXPECT_EQ(Rotation(wall), 270);
    EXPECT_LT(least, 402.5f);
    EXPECT_GT(least, 401) << "turned before the left wall";
    EXPECT_GT(most, 407.5f);
    EXPECT_LT(most, 409) << "turned before the right wall";
    EXPECT_NEAR(At(floor).y, 21, 1e-4f);
    EXPECT_LT(lowest, 22.5f);
    EXPECT_GT(lowest, 21) << "turned before the floor";
    EXPECT_GT(highest, 23.5f);
    EXPECT_LT(highest, 25) << "turned before the ceiling";
    EXPECT_NEAR(At(wall).x, 401, 1e-4f);
}

TEST(CrawlerTest, AvoidingFallsItTurnsWhereItsLedgeEnds) {
    Rooms rooms;
    AIOmniWalk& walk = rooms.Crawler({303, 24.5f});  // on the tunnel's roof, 300..310
    float least = 500, most = 0;
    for (int i = 0; i < 60 * 14; ++i) {
        rooms.a.Step();
        least = std::min(least, At(walk).x);
        most = std::max(most, At(walk).x);
    }
    EXPECT_GT(least, 299.5f);
    EXPECT_LT(least, 301);
    EXPECT_LT(most, 310.5f);
    EXPECT_GT(most, 309);
}

// A falling trap turns a ceiling crawler upright as it drops it: the next frame drives it
// along x, and the trap's tripled speed with it.
TEST(CrawlerTest, ARotationSetFromOutsideSwitchesItsDriveAxis) {
    Rooms rooms;
    AIOmniWalk& walk = rooms.Crawler({325, 39});
    walk.AvoidFalling = false;  // upright under the ceiling it would find no ground
    rooms.a.Step(2);
    ASSERT_EQ(walk.Rotation(), 180);
    walk.GetTransform().SetEulerZ(0);
    walk.Speed *= 3;
    rooms.a.Step();
    EXPECT_EQ(walk.Rotation(), 0);
    const float x = At(walk).x;
    rooms.a.Step(10);
    EXPECT_NEAR(At(walk).x - x, -4.5f * 10 / 60, 0.02f);
}

struct Respawn {
    Rooms rooms;
    Object& point = rooms.a.engine().CreateObject("CheckPoint");
    Object& player = rooms.a.engine().CreateObject("Player");
    void Of(AIOmniWalk& walk) {
        walk.onPlayerRespawnInThisCheckpoint(point.AddComponent<game::CheckPoint>(),
                                             player.AddComponent<game::CharacterBehavior>());
    }
};

TEST(CrawlerTest, ARespawnPutsItBackWhereItAttachedAndKeepsItsTurn) {
    Respawn r;
    AIOmniWalk& walk = r.rooms.Crawler({325, 39});
    r.rooms.a.Step(2);
    const Vec2 start = At(walk);
    r.rooms.a.Step(40);
    walk.ChangeDirection();
    walk.GetObject().SetActive(false);
    r.Of(walk);
    EXPECT_TRUE(walk.GetObject().ActiveSelf());
    EXPECT_EQ(At(walk), start);
    EXPECT_EQ(Rotation(walk), 180);
    EXPECT_EQ(walk.Direction(), (Vec2{-1, 0}));
    EXPECT_EQ(walk.GetTransform().LocalScale().x, 1);
}

// The door respawns the players 0.025 s after the start, as the crawlers attach: before it
// has attached a crawler has no start of its own to go back to.
TEST(CrawlerTest, ARespawnBeforeItAttachedOnlyWakesItAndItAttachesAfter) {
    Respawn r;
    AIOmniWalk& walk = r.rooms.Crawler({359, 40});
    walk.GetObject().SetActive(false);
    r.Of(walk);
    EXPECT_TRUE(walk.GetObject().ActiveSelf());
    EXPECT_EQ(At(walk), (Vec2{359, 40}));
    r.rooms.a.Step(2);
    EXPECT_TRUE(walk.canUpdate);
    EXPECT_EQ(Rotation(walk), 90);
}

TEST(CrawlerTest, RandomTurnsComeZeroToTwoSecondsApart) {
    Rooms rooms;
    AIOmniWalk& walk = rooms.Crawler({380, 40});  // nothing to turn it but chance
    walk.RandomMovement = true;
    rooms.a.Step(2);
    int turns = 0, framesApart = 0, longest = 0;
    float last = walk.Direction().x;
    for (int i = 0; i < 600; ++i) {
        rooms.a.Step();
        ++framesApart;
        if (walk.Direction().x != last) {
            ++turns;
            longest = std::max(longest, framesApart);
            framesApart = 0;
            last = walk.Direction().x;
        }
    }
    EXPECT_GT(turns, 5);
    EXPECT_LE(longest, 2 * 60 + 2);
}

}  // namespace
