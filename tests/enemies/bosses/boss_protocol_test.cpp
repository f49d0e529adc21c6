// The frame every boss fight shares, on a real world scene: the theft of player one's gems
// and the gems shown flying to the boss, the walls closing and opening around the boss with
// their timings, the win recorded and the gems returned, the beaten check and the melee part,
// and the wall opener.
#include <gtest/gtest.h>

#include "enemies/bosses/boss.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/wall_opener.h"
#include "enemies/control/flickers.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/part.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// Builds one bare Boss next to player one in the World1 scene, so each test can call the shared
// boss steps directly and watch what they do to the gem count, the walls, the camera and the
// static run state. The tests place their own walls with Wall(), take a Step so the engine sees
// them, call one boss method, then let game time pass with Run() and check before and after each
// expected moment. GlobalVariables and LevelVariables are static and outlive an engine, so SetUp
// resets both before it makes the engine and loads the scene.
class BossProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        // 1000 is the largest amount a theft case holds.
        GlobalVariables::MaxGems = 1000;
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        engine->LoadScene("World1");
        Step(*engine, 5);
        ASSERT_NE(PlayerOne(), nullptr);
        const Vec3 p = PlayerOne()->GetTransform().Position();
        Object& o = engine->CreateObject("Boss");
        o.SetTag("Boss");
        o.GetTransform().SetPosition(p + Vec3{6, 2, 0});
        o.AddComponent<BoxCollider2D>().Size = {2, 2};  // where the stolen gems vanish
        boss = &o.AddComponent<Boss>();
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }

    GameManager& gm() { return GameManager::Instance(*engine); }
    CharacterBehavior* PlayerOne() { return gm().Player.Get(); }
    // Looked up by tag on every call, so a test that untags the camera must not use it afterwards.
    CameraController* Camera() { return engine->FindWithTag("MainCamera")->GetComponent<CameraController>(); }

    // A wall dx units right of the boss; as the level builder gives it, a save index.
    BossWall& Wall(float dx, bool closed, int saveIndex) {
        Object* o = engine->Instantiate("Obstacles/BossWall", boss->GetTransform().Position() + Vec3{dx, 0, 0});
        auto* wall = o->GetComponent<BossWall>();
        // Both fields are set before the test's first Step; after that Step the tests expect a
        // wall's layer and colour to match Activated.
        wall->Activated = closed;
        wall->SaveIndex = saveIndex;
        return *wall;
    }
    // A wall that is not shown keeps its object and is told by its alpha alone, so solid and
    // visible are separate questions: Layer() answers the first.
    static bool Shown(const BossWall& w) { return w.GetComponent<SpriteRenderer>()->GetColor().a == 1; }
    static int Layer(const BossWall& w) { return w.GetObject().Layer(); }
    // Matches by name prefix, so whatever follows "PopGem" in an instance's name does not matter;
    // each match adds 1.
    int PopGemsByName() {
        int n = 0;
        for (auto* gem : engine->FindObjectsOfType<SpriteRenderer>())
            n += gem->GetObject().Name().starts_with("PopGem");
        return n;
    }
    // Frames until 'seconds' of game time have passed.
    void Run(float seconds) { Step(*engine, static_cast<int>(seconds * 60 + 0.5f)); }

    std::unique_ptr<Engine> engine;
    // Holds a reference to the engine, so it is declared after it: members are destroyed in
    // reverse order and the recorder goes first.
    std::unique_ptr<TraceRecorder> trace;
    Boss* boss = nullptr;
};

struct TheftCase {
    int held;
    int shown;
};
void PrintTo(const TheftCase& c, std::ostream* os) { *os << c.held << " gems"; }

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BossTheftTest : public BossProtocolTest, public ::testing::WithParamInterface<TheftCase> {};

TEST_P(BossTheftTest, TakesEveryGemAndShowsAFewFlyingToTheBoss) {
    const TheftCase& c = GetParam();
    EXPECT_EQ(Boss::GemsShownFor(c.held), c.shown);
    gm().SetPoints(c.held);
    boss->SuckUpGems();
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(boss->stolenGemCount, c.held);
    EXPECT_EQ(LevelVariables::stolenGems, c.held);
    // Counted before any Step, while no gem has had time to move or vanish.
    EXPECT_EQ(PopGemsByName(), c.shown);
    // The player is drained, gems or not.
    Step(*engine);
    EXPECT_TRUE(PlayerOne()->GetComponentInChildren<Animator>()->GetBool("Draining"));

    // They fly up, home on the boss and vanish there without paying out.
    Run(6);
    EXPECT_EQ(PopGemsByName(), 0);
    EXPECT_EQ(gm().Points(), 0);

    // The return pays the amount held, not the gems shown: with 599 held, 5 fly and 599 come back.
    boss->ReturnGems();
    EXPECT_EQ(gm().Points(), c.held);
}

// The count shown does not grow steadily with the amount. The cases fit whole division by 100 from
// 110 up (599 gives 5, 110 gives 1) and by 10 from 109 down (109 gives 10, 9 gives 0), so 109 and
// 110 pin the switch.
INSTANTIATE_TEST_SUITE_P(Amounts, BossTheftTest,
                         ::testing::Values(TheftCase{599, 5}, TheftCase{1000, 10}, TheftCase{110, 1}, TheftCase{109, 10},
                                           TheftCase{9, 0}, TheftCase{0, 0}),
                         [](const auto& info) { return std::to_string(info.param.held) + "Gems"; });

// The second theft overwrites the first instead of adding to it: after 300 and then 40, the return
// pays 40, not 340.
TEST_F(BossProtocolTest, SecondTheftReplacesWhatIsReturned) {
    gm().SetPoints(300);
    boss->SuckUpGems();
    gm().SetPoints(40);
    boss->SuckUpGems();
    EXPECT_EQ(LevelVariables::stolenGems, 40);
    boss->ReturnGems();
    EXPECT_EQ(gm().Points(), 40);
}

TEST_F(BossProtocolTest, WithoutPlayerOneTheGemsAreTakenButNothingIsDrainedOrThrown) {
    engine->Destroy(PlayerOne()->GetObject());
    // The Step lets the destruction take effect, so that the game manager's player handle reads as
    // null.
    Step(*engine);
    ASSERT_EQ(PlayerOne(), nullptr);
    // With a player, 599 gems would show 5 flying; here the count must stay 0 while the theft is
    // still recorded in full.
    gm().SetPoints(599);
    boss->SuckUpGems();
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(LevelVariables::stolenGems, 599);
    EXPECT_EQ(PopGemsByName(), 0);
}

TEST_F(BossProtocolTest, CloseWallsSlidesTheBarsInFreezesThePlayersAndClosesOpenWallsByDistance) {
    // The farther wall is created first, so an order by creation instead of distance would fail
    // the checks below.
    BossWall& far = Wall(-9, false, 1);
    BossWall& near = Wall(4, false, 0);
    BossWall& closed = Wall(6, true, 2);
    Step(*engine);
    ASSERT_EQ(Layer(near), Layers::Foreground);
    ASSERT_FALSE(Shown(near));
    ASSERT_EQ(Layer(closed), Layers::Platforms);

    boss->CloseWalls();
    EXPECT_FALSE(gm().CanMove);
    // Solid at once, shown only after their turn: the nearest first, 0.25 s apart.
    EXPECT_EQ(Layer(near), Layers::Platforms);
    EXPECT_EQ(Layer(far), Layers::Platforms);
    EXPECT_FLOAT_EQ(near.Order, 0.25f);
    // This also shows that the closed wall is left out of the ranking: at distance 6 it would come
    // second, between 4 and 9, and push this one to third with 0.75.
    EXPECT_FLOAT_EQ(far.Order, 0.5f);
    EXPECT_FLOAT_EQ(closed.Order, 0.5f) << "a closed wall is not found";
    // Now 0.2 s in, then 0.3 s, then 0.55 s: the checks straddle the two turns at 0.25 s and 0.5
    // s.
    Run(0.2f);
    EXPECT_FALSE(Shown(near));
    Run(0.1f);
    EXPECT_TRUE(Shown(near));
    EXPECT_TRUE(near.GetObject().IsStatic());
    EXPECT_FALSE(Shown(far));
    Run(0.25f);
    EXPECT_TRUE(Shown(far));
    EXPECT_TRUE(Camera()->Shaking());

    Run(2);
    EXPECT_TRUE(GUIManager::Instance(*engine)->BarsShowing);
    EXPECT_FALSE(PlayerOne()->TakesDamage);
}

TEST_F(BossProtocolTest, OpenWallsOpensAfterThreeSecondsRecordsTheWinAndReturnsTheGems) {
    BossWall& near = Wall(4, true, 0);
    BossWall& far = Wall(-9, true, 1);
    // At distance 7 it ranks between the other two, so it takes a turn in the opening although it
    // has no save slot.
    BossWall& placed = Wall(7, true, -1);  // placed in the scene: nothing to record
    Step(*engine);
    gm().SetPoints(250);
    boss->SuckUpGems();
    // Locked here so that the release by OpenWalls can be seen.
    Camera()->LockX = true;

    boss->OpenWalls();
    EXPECT_TRUE(LevelVariables::bossDefeated);
    EXPECT_TRUE(trace->Text().find("bossDefeated") != std::string::npos);
    EXPECT_FALSE(Camera()->LockX);
    EXPECT_FLOAT_EQ(near.Order, 3);
    // The opening starts at 3 s and adds 0.125 s per rank by distance: 4 gives 3, 7 gives 3.125, 9
    // gives 3.25.
    EXPECT_FLOAT_EQ(placed.Order, 3.125f);
    EXPECT_FLOAT_EQ(far.Order, 3.25f);
    // The gems are back within 0.1 s, long before the first wall opens.
    Run(0.1f);
    EXPECT_EQ(gm().Points(), 250);

    // Still blocking while they flicker, then gone one after another.
    Run(2.95f);
    // 3.05 s have passed, so the near wall's turn at 3 s has begun; it stays solid until its
    // flicker ends.
    EXPECT_EQ(Layer(near), Layers::Platforms);
    EXPECT_TRUE(near.GetComponent<Flickers>()->Flickering);
    Run(0.2f);
    EXPECT_EQ(Layer(near), Layers::Foreground);
    EXPECT_FALSE(Shown(near));
    EXPECT_FALSE(near.GetObject().IsStatic());
    EXPECT_TRUE(LevelVariables::blockState[0]);
    // At 3.25 s the near wall is gone while the far wall's turn is only just due, which shows that
    // they open one by one.
    EXPECT_EQ(Layer(far), Layers::Platforms);
    Run(0.5f);
    EXPECT_EQ(Layer(far), Layers::Foreground);
    EXPECT_EQ(Layer(placed), Layers::Foreground);
    EXPECT_TRUE(LevelVariables::blockState[1]);
    // Slots 0 and 1 belong to the near and far walls. No other slot may be set, so the wall with
    // index -1 must leave the array alone.
    for (int i = 2; i < LevelVariables::blockState.size(); ++i) EXPECT_FALSE(LevelVariables::blockState[i]) << i;
}

TEST_F(BossProtocolTest, OpenWallsSetsTheCameraFollowingAgainAfterTwoSeconds) {
    // Stops the camera from following, so the checks at 1.9 s and 2.1 s can catch the moment it
    // resumes.
    Camera()->FreezeAt({0, 0, 0}, false);
    boss->OpenWalls();
    Run(1.9f);
    EXPECT_FALSE(Camera()->FollowsPlayer);
    Run(0.2f);
    EXPECT_TRUE(Camera()->FollowsPlayer);
}

TEST_F(BossProtocolTest, WithoutAMainCameraTheWallsStillOpenAndTheWinIsRecorded) {
    BossWall& wall = Wall(4, true, 0);
    Step(*engine);
    // The camera object stays in the scene but can no longer be found by its tag.
    engine->FindWithTag("MainCamera")->SetTag("Untagged");
    boss->OpenWalls();
    EXPECT_TRUE(LevelVariables::bossDefeated);
    Run(3.5f);
    EXPECT_EQ(Layer(wall), Layers::Foreground);
}

TEST_F(BossProtocolTest, CallsThatChangeNothingOnlyMoveTheOrder) {
    BossWall& closed = Wall(4, true, 0);
    BossWall& open = Wall(5, false, 1);
    Step(*engine);
    closed.Order = 0.1f;
    // Closing a closed wall and opening an open one must start nothing. The order of 0.1 s is
    // short enough that a routine started by mistake would show within the 1 s run, and the open
    // wall must not record itself as opened.
    closed.Activate(true);
    open.Order = 0.1f;
    open.Deactivate(true);
    Run(1);
    EXPECT_EQ(Layer(closed), Layers::Platforms);
    EXPECT_TRUE(Shown(closed));
    EXPECT_EQ(Layer(open), Layers::Foreground);
    EXPECT_FALSE(LevelVariables::blockState[1]);

    // A wall flickering open is on "Platforms" but no longer closed: a second opening moves
    // its order only, and it opens on its first schedule.
    closed.Order = 1;
    closed.Deactivate(false);
    boss->OpenWalls();
    EXPECT_FLOAT_EQ(closed.Order, 3);
    // 1.2 s is past the first schedule of 1 s but well short of the new order of 3, so an open
    // wall here proves that the running opening kept the delay it started with.
    Run(1.2f);
    EXPECT_EQ(Layer(closed), Layers::Foreground);
}

struct BeatenCase {
    int world, levelIndex;
    bool canMelee;
    bool partShown;
};
void PrintTo(const BeatenCase& c, std::ostream* os) {
    *os << "world " << c.world << " index " << c.levelIndex << (c.canMelee ? " with melee" : "");
}

// Runs the shared fixture once per case; the cases change the world and level index only after
// World1 has loaded, so CheckDefeated has to read them when it is called.
class BossBeatenTest : public BossProtocolTest, public ::testing::WithParamInterface<BeatenCase> {};

TEST_P(BossBeatenTest, ABeatenBossHidesAndWorldOnesLastLevelOffersTheMeleePart) {
    const BeatenCase& c = GetParam();
    EXPECT_FALSE(boss->CheckDefeated());
    EXPECT_TRUE(boss->GetObject().ActiveSelf());

    LevelVariables::bossDefeated = true;
    GlobalVariables::WorldIndex = c.world;
    GlobalVariables::LevelIndex = c.levelIndex;
    GlobalVariables::CanMelee = c.canMelee;
    EXPECT_TRUE(boss->CheckDefeated());
    EXPECT_FALSE(boss->GetObject().ActiveSelf());
    Part* part = engine->FindObjectOfType<Part>();
    if (c.partShown) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->UpgradeType, Part::UpgradeMode::EnableMelee);
        // Compared with no Step since the part appeared, so it has had no time to move and the
        // positions must match exactly.
        EXPECT_EQ(part->GetTransform().Position(), boss->GetTransform().Position());
    } else {
        EXPECT_EQ(part, nullptr);
    }
}

// The first case is the only one that offers the part. Each of the others changes one value of it:
// melee already unlocked, level index 5, or world 2.
INSTANTIATE_TEST_SUITE_P(Levels, BossBeatenTest,
                         ::testing::Values(BeatenCase{1, 6, false, true}, BeatenCase{1, 6, true, false},
                                           BeatenCase{1, 5, false, false}, BeatenCase{2, 6, false, false}),
                         [](const auto& info) {
                             const BeatenCase& c = info.param;
                             // Test names must be unique within the suite; without the melee
                             // suffix the first two cases would both be World1Index6.
                             return "World" + std::to_string(c.world) + "Index" + std::to_string(c.levelIndex) +
                                    (c.canMelee ? "WithMelee" : "");
                         });

TEST_F(BossProtocolTest, WallOpenerFiresOnceForAPlayerOnly) {
    BossWall& wall = Wall(4, true, 0);
    const Vec3 start = PlayerOne()->GetTransform().Position();
    Object* opener = engine->Instantiate("Obstacles/WallOpener", start + Vec3{3, 0, 0});
    Step(*engine);
    Camera()->LockX = true;

    // A shot or an enemy passing through does nothing.
    Object& shot = engine->CreateObject("Shot");
    shot.GetTransform().SetPosition(opener->GetTransform().Position());
    // A trigger on a kinematic body overlaps the opener as a moving object would, but it carries
    // no player.
    shot.AddComponent<CircleCollider2D>().IsTrigger = true;
    shot.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    Step(*engine, 2);
    EXPECT_FALSE(opener->GetComponent<WallOpener>()->Opened);

    PlayerOne()->GetTransform().SetPosition(start + Vec3{3, 0, 0});
    Step(*engine, 2);
    EXPECT_TRUE(opener->GetComponent<WallOpener>()->Opened);
    EXPECT_FLOAT_EQ(wall.Order, 3);
    EXPECT_FALSE(Camera()->LockX);
    // The opener gives the walls the same 3 s schedule as the boss's own opening and frees the
    // camera, but it records no win.
    EXPECT_FALSE(LevelVariables::bossDefeated);
    Run(3.5f);
    EXPECT_EQ(Layer(wall), Layers::Foreground);

    // Out and in again: it has fired.
    wall.Activate(false);
    PlayerOne()->GetTransform().SetPosition(start);
    // These steps let the player's exit register before the return, so that the second entry is a
    // new one.
    Step(*engine, 2);
    PlayerOne()->GetTransform().SetPosition(start + Vec3{3, 0, 0});
    Step(*engine, 2);
    // 4 s outlasts the 3 s delay and the flicker, so a second firing would have opened the wall by
    // now.
    Run(4);
    EXPECT_EQ(Layer(wall), Layers::Platforms);
}

}  // namespace
