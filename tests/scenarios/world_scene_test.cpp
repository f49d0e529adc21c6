// A world scene from start to leaving: the door that spawns the players, checkpoints and
// their listeners, doors opening, closing and locking, going through a door, and the ways
// player one dies. Runs the real "World1" scene, on its own layouts and on fixture ones.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "enemies/ai/ai_simple_walk.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/check_point.h"
#include "game/level/finish_level.h"
#include "game/level/gateway.h"
#include "game/level/i_player_respawn_listener.h"
#include "game/level/level_background.h"
#include "game/level/level_limits.h"
#include "game/level/level_manager.h"
#include "game/level/level_restarter.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/core/layers.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/ui/scene_fade.h"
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

// Reads the bytes unchanged, as binary mode does no newline conversion. A file that cannot be
// opened gives an empty string and no error at this point.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each instance counts for itself, so a test can tell which of several listeners in a layout a
// respawn reached.
class CountingListener : public Component, public IPlayerRespawnListener {
public:
    int Calls = 0;
    void onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) override { ++Calls; }
};

// Calls the level manager from inside a frame, as game code does.
class GotoCaller : public Component {
public:
    std::string Scene;
    bool Go = false;
    // Go is cleared before the call, so one request gives one GotoLevel and the next frame does
    // not repeat it.
    void Update() override {
        if (!Go) return;
        Go = false;
        LevelManager::Instance()->GotoLevel(Scene);
    }
};

// Door x positions in the fixture layout "doors.json".
constexpr float BackDoorX = -27, BonusDoorX = -19, ForwardDoorX = -11, SecondBonusDoorX = -3;
// Tests move players along this height, so x alone decides which door they touch.
constexpr float DoorY = -25;

// Each test gets its own engine with a recorder on it. A test first sets the global variables it
// needs, then starts the scene, then moves players by their transforms and steps frames to see
// what doors and triggers do.
class WorldSceneTest : public ::testing::Test {
protected:
    // The variables are static and outlive a test, so they are reset before the engine is made.
    // The recorder is attached before any scene loads, which lets SceneLoads count the first load
    // too.
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        engine->RegisterTemplate("Test/Listener", [](Object& root) { root.AddComponent<CountingListener>(); });
    }
    // The recorder was built on a reference to the engine, so it is dropped while the engine still
    // exists.
    void TearDown() override { trace.reset(); }

    // World 1 with its first level replaced by a fixture layout.
    void StartWithFixture(const std::string& fixture) {
        // Must come before the load, as the scene looks its layout up while it is being built.
        engine->RegisterTextAsset("Levels/level1", ReadFixture(fixture));
        Start();
    }
    // Sets the world and level index and nothing else, so a direction, bonus flag or player two
    // setting that a test made beforehand still holds when the scene is built.
    void Start() {
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine->LoadScene("World1");
        Step(*engine, 3);  // 0.025 s after the start the door has spawned the players
        Step(*engine);     // and a contact pass has seen them inside it
    }

    GameManager& gm() { return GameManager::Instance(*engine); }
    CharacterBehavior* PlayerOne() { return gm().Player.Get(); }
    // Compares floats exactly, which works because the door constants are whole numbers that a
    // float holds without rounding. Returns null when no door stands at x, so callers check the
    // result before relying on it.
    Gateway* DoorAt(float x) {
        for (Gateway* g : engine->FindObjectsOfType<Gateway>())
            if (g->GetTransform().Position().x == x) return g;
        return nullptr;
    }
    // Moves a player by its transform and lets the contact pass see it.
    void MoveTo(CharacterBehavior& player, Vec2 p, int frames = 1) {
        player.GetTransform().SetPosition({p, 0});
        Step(*engine, frames);
    }
    // Frames until the scene has been loaded that many times, or -1.
    int FramesUntilLoads(const std::string& name, int loads, int maxFrames = 200) {
        // Checks before it steps: the result is 0 if the count is already reached, and the last
        // check follows maxFrames steps. With maxFrames 5 there are six checks, after 0 to 5
        // steps. The count covers the whole test, so a reload of the starting scene is load 2.
        for (int i = 0; i <= maxFrames; ++i) {
            if (SceneLoads(name) >= loads) return i;
            Step(*engine);
        }
        return -1;
    }
    // Matches the end of the trace line, whatever stands in front. The name must close the line,
    // so a load of World10 is not counted as one of World1.
    int SceneLoads(const std::string& name) {
        int n = 0;
        for (const std::string& line : trace->Lines())
            if (line.ends_with("event scene " + name)) ++n;
        return n;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
};

// Steps by hand instead of calling Start, to see the scene before the spawn. At 60 frames a second
// one frame is about 0.017 s, short of the 0.025 s delay; the two frames that follow pass it.
TEST_F(WorldSceneTest, World1StartsAtLevelOneWithPlayerOneAtItsBackwardDoor) {
    engine->LoadScene("World1");
    Step(*engine);
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0);
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LevelNumber, 1);
    EXPECT_GT(grid->TileMap->TileCount(), 0u);
    EXPECT_EQ(PlayerOne(), nullptr) << "nobody before 0.025 s";

    Step(*engine, 2);
    CharacterBehavior* player = PlayerOne();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Health, GlobalVariables::StartHealth);
    EXPECT_FALSE(gm().CanMove);
    Gateway* spawner = nullptr;
    // This is the game's own layout, not a fixture, so the spawning door is found by its state and
    // not by a known x.
    for (Gateway* g : engine->FindObjectsOfType<Gateway>())
        if (g->occupied) spawner = g;
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->Direction, DirectionEnum::Backwards);
    EXPECT_FALSE(spawner->IsBonus);
    EXPECT_TRUE(spawner->open && spawner->transporting);
    // The tolerance lets a player stand up to one unit beside the marker.
    EXPECT_NEAR(player->GetTransform().Position().x, spawner->SpawnPoint().Position().x, 1.01f);
    EXPECT_EQ(grid->player.Get(), player);
    EXPECT_EQ(LevelManager::Instance()->Player(), player);
    EXPECT_TRUE(LevelManager::Instance()->Camera()->FollowsPlayer);
    EXPECT_FALSE(GUIManager::Instance(*engine)->FaderShown());

    // The level box is published for the camera and the bounds check.
    auto* limits = engine->FindWithTag("LevelBounds")->GetComponent<LevelLimits>();
    // Rough bounds are enough here; LevelBoxIsFittedToTheLayout checks the edges closely.
    EXPECT_LT(limits->LeftLimit, -31);
    EXPECT_LT(limits->BottomLimit, -31);
    EXPECT_GT(limits->TopLimit, 31);
}

// One way of arriving and the door expected for it. A forward move ends at the next level's
// backward door, at -27, and a backward move at the forward door, at -11. Out of a bonus level it
// is the bonus door at -19, whichever way the last move went.
struct SpawnCase {
    DirectionEnum lastMove;
    bool bonus;
    float doorX;
    bool bonusIgnoreLogged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpawnCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << (c.lastMove == DirectionEnum::Forwards ? "after a forward move" : "after a backward move")
        << (c.bonus ? " through the bonus level" : "") << ", door at x " << c.doorX
        << (c.bonusIgnoreLogged ? ", logs the bonus ignore" : "");
}

class SpawnDoorTest : public WorldSceneTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnDoorTest, PlayersArriveAtTheFarSideOfTheirLastMove) {
    const SpawnCase& c = GetParam();
    // Both globals are set before the start, because the choice of door is made as the scene comes
    // up.
    GlobalVariables::direction = c.lastMove;
    GlobalVariables::IsBonus = c.bonus;
    StartWithFixture("doors.json");
    CharacterBehavior* player = PlayerOne();
    ASSERT_NE(player, nullptr);
    int occupied = 0;
    // Adds the flags up as 0 or 1, so the sum is the number of doors in use and must be exactly
    // one.
    for (Gateway* g : engine->FindObjectsOfType<Gateway>()) occupied += g->occupied;
    EXPECT_EQ(occupied, 1);
    Gateway* door = DoorAt(c.doorX);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->occupied);
    EXPECT_NEAR(player->GetTransform().Position().x, c.doorX, 1.01f);
    EXPECT_EQ(engine->GetLog().Contains("Bonus ignore"), c.bonusIgnoreLogged);
}

// The log line is expected when exactly one of the two holds: a backward last move, or a return
// through the bonus level. With both or neither it must be missing.
INSTANTIATE_TEST_SUITE_P(Doors, SpawnDoorTest,
                         ::testing::Values(SpawnCase{DirectionEnum::Forwards, false, BackDoorX, false},
                                           SpawnCase{DirectionEnum::Backwards, false, ForwardDoorX, true},
                                           SpawnCase{DirectionEnum::Forwards, true, BonusDoorX, true},
                                           SpawnCase{DirectionEnum::Backwards, true, BonusDoorX, false}),
                         [](const ::testing::TestParamInfo<SpawnCase>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The two flags give four different names, such as
                             // AfterForwardThroughBonus; a new case that repeats a pair of flags
                             // would clash.
                             return std::string(info.param.lastMove == DirectionEnum::Forwards ? "AfterForward"
                                                                                                : "AfterBackward") +
                                    (info.param.bonus ? "ThroughBonus" : "");
                         });

// The health of 3 has to travel from the global variable into the spawned player, who comes out of
// the same backward door as player one.
TEST_F(WorldSceneTest, PlayerTwoSpawnsWithPlayerOneInTwoPlayerMode) {
    GlobalVariables::TwoPlayer = true;
    GlobalVariables::PlayerTwoHealth = 3;
    StartWithFixture("doors.json");
    ASSERT_NE(gm().PlayerTwo.Get(), nullptr);
    EXPECT_EQ(gm().PlayerTwo->Health, 3);
    EXPECT_NEAR(gm().PlayerTwo->GetTransform().Position().x, BackDoorX, 1.01f);
}

// Two-player mode alone does not bring player two in; with no health left, player one spawns
// alone.
TEST_F(WorldSceneTest, PlayerTwoWithoutHealthStaysAway) {
    GlobalVariables::TwoPlayer = true;
    GlobalVariables::PlayerTwoHealth = 0;
    StartWithFixture("doors.json");
    EXPECT_NE(PlayerOne(), nullptr);
    EXPECT_EQ(gm().PlayerTwo.Get(), nullptr);
}

// The checkpoints are expected in order of rising x: -27, -19, -11, -3. The listener at -15 lies
// between the second and third and so belongs to index 1, the one at 9 to index 3, and the one at
// -31 has nothing to its left and belongs to none.
TEST_F(WorldSceneTest, ListenersBelongToTheLastCheckpointAtOrLeftOfThem) {
    StartWithFixture("doors.json");
    std::vector<CountingListener*> listeners = engine->FindObjectsOfType<CountingListener>();
    ASSERT_EQ(listeners.size(), 4u);  // at x = -31, -27, -15 and 9
    const auto& checkpoints = LevelManager::Instance()->Checkpoints();
    ASSERT_EQ(checkpoints.size(), 4u);
    float xs[] = {BackDoorX, BonusDoorX, ForwardDoorX, SecondBonusDoorX};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(checkpoints[i]->GetTransform().Position().x, xs[i]);

    // Gives the index of the first checkpoint that holds the listener, or -1 if none does.
    auto owner = [&](CountingListener* l) -> int {
        for (std::size_t i = 0; i < checkpoints.size(); ++i)
            if (checkpoints[i]->Holds(*l)) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(owner(listeners[0]), -1) << "left of every checkpoint";
    EXPECT_EQ(owner(listeners[1]), 0) << "exactly at the backward door";
    EXPECT_EQ(owner(listeners[2]), 1);
    EXPECT_EQ(owner(listeners[3]), 3);
    // Spawning at the backward door reset its listener only.
    EXPECT_EQ(listeners[0]->Calls, 0);
    EXPECT_EQ(listeners[1]->Calls, 1);
    EXPECT_EQ(listeners[2]->Calls, 0);
}

TEST_F(WorldSceneTest, SpawnDoorClosesBehindThePlayerAndLocksInTheFirstLevel) {
    StartWithFixture("doors.json");
    Gateway* back = DoorAt(BackDoorX);
    CharacterBehavior* player = PlayerOne();
    ASSERT_TRUE(back && player);
    EXPECT_TRUE(back->occupied);
    EXPECT_EQ(back->Barrier->Layer(), Layers::Safe);

    // x = 6 is nine units from the nearest door, at -3, so the player stands clear of them all.
    // Other tests use the same spot to leave a door.
    MoveTo(*player, {6, DoorY});
    EXPECT_FALSE(back->occupied);
    EXPECT_TRUE(back->open) << "closes only after 0.25 s";
    // 16 frames are about 0.27 s, just over the delay before the door closes.
    Step(*engine, 16);
    EXPECT_FALSE(back->open);
    EXPECT_FALSE(back->transporting);
    EXPECT_TRUE(back->locked) << "world 1's first level has no way back";
    EXPECT_EQ(back->Barrier->Layer(), Layers::Platforms);

    // Drops what was logged so far, so the message below must come from this touch and not from
    // the door locking earlier.
    engine->GetLog().ClearRecent();
    MoveTo(*player, {BackDoorX + 1, DoorY});
    EXPECT_TRUE(engine->GetLog().Contains("Door is locked"));
    EXPECT_FALSE(back->open);
}

TEST_F(WorldSceneTest, OpenDoorLeadsToTheNextLevel) {
    StartWithFixture("doors.json");
    Gateway* forward = DoorAt(ForwardDoorX);
    CharacterBehavior* player = PlayerOne();
    ASSERT_TRUE(forward && player);
    MoveTo(*player, {6, DoorY});

    // The approach has two stages. At 2.5 units from its centre the door opens but does not
    // transport; the move starts once the player stands at the centre of the open door.
    MoveTo(*player, {ForwardDoorX - 2.5f, DoorY});
    EXPECT_TRUE(forward->open);
    EXPECT_FALSE(forward->transporting);
    MoveTo(*player, {ForwardDoorX, DoorY});
    EXPECT_TRUE(forward->transporting);
    EXPECT_FALSE(GlobalVariables::IsBonus);

    // Seven frames are about 0.12 s. The level index and direction change at that point, while the
    // old scene is still loaded, so a load count of 1 is expected beside the new index.
    Step(*engine, 7);  // the move waits 0.1 s, then the screen fades to black
    EXPECT_EQ(GlobalVariables::LevelIndex, 1);
    EXPECT_EQ(GlobalVariables::direction, DirectionEnum::Forwards);
    EXPECT_EQ(SceneLoads("World1"), 1);
    // The bound of 50 frames proves that the load waited for the fade, without fixing the exact
    // frame.
    int frames = FramesUntilLoads("World1", 2);
    EXPECT_GT(frames, 50) << "the fade takes about a second";
    Step(*engine, 3);
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    // Level numbers start at 1 and indices at 0, so index 1 of world 1 is level 2.
    EXPECT_EQ(grid->LevelNumber, 2);
    EXPECT_GT(RenderSystem::Of(*engine).AmbientIntensity(), 0) << "leaving darkened the last level, not this one";
}

// A door shows what it is doing: its panel closed, sliding open, gone when open, barred when locked.
TEST_F(WorldSceneTest, DoorsShowTheirClosedOpeningOpenAndLockedLooks) {
    StartWithFixture("doors.json");
    Gateway* back = DoorAt(BackDoorX);
    Gateway* forward = DoorAt(ForwardDoorX);
    ASSERT_TRUE(back && forward);
    auto look = [](Gateway& door) {
        Animator* a = door.GetObject().GetComponentInChildren<Animator>(true);
        return a ? a->GetCurrentAnimatorStateInfo().name : std::string("no animator");
    };
    // Null stands for a missing animator, a missing renderer and a disabled renderer alike. The
    // later comparison with the closed sprite therefore passes whether the open panel is hidden or
    // shows another picture.
    auto panelSprite = [](Gateway& door) {
        Animator* a = door.GetObject().GetComponentInChildren<Animator>(true);
        auto* r = a ? a->GetComponent<SpriteRenderer>() : nullptr;
        return r && r->Enabled() ? r->GetSprite() : nullptr;
    };
    EXPECT_EQ(look(*forward), "Closed");
    const SpritePtr closed = panelSprite(*forward);
    ASSERT_NE(closed, nullptr) << "a closed door shows its panel";
    EXPECT_EQ(look(*back), "Opening") << "the players came out of it";

    MoveTo(*PlayerOne(), {ForwardDoorX - 2.5f, DoorY});
    EXPECT_TRUE(forward->open);
    // The door opens in the frame run by MoveTo; the look is read one frame later.
    Step(*engine);
    EXPECT_EQ(look(*forward), "Opening");
    // Together with the two frames before, this is 17 frames, or about 0.28 s. That also outlasts
    // the closing delay of the backward door, whose locked look is checked below.
    Step(*engine, 15);
    EXPECT_EQ(look(*forward), "Open");
    EXPECT_NE(panelSprite(*forward), closed);
    EXPECT_EQ(look(*back), "Locked") << "closed behind them, and world 1's first level has no way back";
}

// The level box is the layout's own: level 1 has 48 columns, from x = -32 to 64.
TEST_F(WorldSceneTest, LevelBoxIsFittedToTheLayout) {
    // No fixture is registered, so the game's own level 1 is measured. From -32 to 64 is 96 units
    // for 48 columns, which makes a column 2 units wide.
    Start();
    auto* limits = engine->FindObjectOfType<LevelLimits>();
    ASSERT_NE(limits, nullptr);
    EXPECT_NEAR(limits->LeftLimit, -32, 0.02f);
    EXPECT_NEAR(limits->RightLimit, 64, 0.02f);
    EXPECT_NEAR(limits->BottomLimit, -32, 0.02f);
    EXPECT_NEAR(limits->TopLimit, 32, 0.02f);
    // The collider must agree with the limits, as both describe the same box.
    Rect box = engine->FindWithTag("LevelBounds")->GetComponent<BoxCollider2D>()->Bounds();
    EXPECT_NEAR(box.xMax(), 64, 0.02f);
    EXPECT_NEAR(box.x, -32, 0.02f);
}

// Coming back to level 1 from level 2, the players arrive at its forward door; its backward
// door, which would lead to world 0, is locked from the start.
TEST_F(WorldSceneTest, FirstLevelsBackwardDoorIsLockedHoweverThePlayersArrive) {
    GlobalVariables::direction = DirectionEnum::Backwards;
    StartWithFixture("doors.json");
    Gateway* back = DoorAt(BackDoorX);
    Gateway* forward = DoorAt(ForwardDoorX);
    ASSERT_TRUE(back && forward && PlayerOne());
    EXPECT_TRUE(forward->occupied) << "they came out of the forward door";
    EXPECT_TRUE(back->locked);
    EXPECT_EQ(back->Barrier->Layer(), Layers::Platforms);
    EXPECT_FALSE(forward->locked);
    engine->GetLog().ClearRecent();
    // First beside the door, then at its centre: the two stages that would open an unlocked door
    // and start a move.
    MoveTo(*PlayerOne(), {BackDoorX + 1, DoorY});
    MoveTo(*PlayerOne(), {BackDoorX, DoorY});
    EXPECT_TRUE(engine->GetLog().Contains("Door is locked"));
    EXPECT_FALSE(back->transporting);
}

// The scene fades in for about a second after a level is built; a door taken in that time
// still leads on once the fade has ended.
TEST_F(WorldSceneTest, ADoorTakenWhileTheLevelFadesInStillLeadsOn) {
    // Level 2 gets the same layout, so the door positions still hold after the first move.
    engine->RegisterTextAsset("Levels/level2", ReadFixture("doors.json"));
    StartWithFixture("doors.json");
    MoveTo(*PlayerOne(), {ForwardDoorX - 2.5f, DoorY});
    MoveTo(*PlayerOne(), {ForwardDoorX, DoorY});
    ASSERT_GE(FramesUntilLoads("World1", 2), 0);
    // Enough frames for the spawn and a contact pass, as in Start, yet far fewer than the fade
    // needs.
    Step(*engine, 4);
    ASSERT_NE(PlayerOne(), nullptr);
    ASSERT_TRUE(SceneFade::IsFading(*engine)) << "still fading in";
    MoveTo(*PlayerOne(), {6, DoorY});
    MoveTo(*PlayerOne(), {ForwardDoorX - 2.5f, DoorY});
    MoveTo(*PlayerOne(), {ForwardDoorX, DoorY});
    ASSERT_TRUE(DoorAt(ForwardDoorX)->transporting);
    // Allows 300 frames instead of the usual 200, because the rest of the fade-in comes before the
    // door's own fade-out.
    EXPECT_GE(FramesUntilLoads("World1", 3, 300), 0) << "the door's load waited for the fade, and happened";
    Step(*engine, 4);
    // Two forward moves from level 1 lead to level 3, which is the game's own layout again.
    EXPECT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, 3);
    EXPECT_NE(PlayerOne(), nullptr);
}

TEST_F(WorldSceneTest, BonusDoorLeadsIntoTheBonusLevelAndBack) {
    // The bonus layout of level 1 has the number 1001, that is 1000 plus the level's number.
    engine->RegisterTextAsset("Levels/level1001", ReadFixture("doors.json"));
    StartWithFixture("doors.json");
    CharacterBehavior* player = PlayerOne();
    MoveTo(*player, {BonusDoorX - 2.5f, DoorY});
    MoveTo(*player, {BonusDoorX, DoorY});
    Step(*engine, 7);
    EXPECT_TRUE(GlobalVariables::IsBonus);
    EXPECT_EQ(GlobalVariables::ForceLevelNumber, 1001);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0) << "a bonus level keeps its level's index";
    EXPECT_GE(FramesUntilLoads("World1", 2), 0);
    Step(*engine, 3);
    EXPECT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, 1001);
}

TEST_F(WorldSceneTest, DeadPlayerAtADoorRestartsTheLevel) {
    StartWithFixture("doors.json");
    Gateway* forward = DoorAt(ForwardDoorX);
    CharacterBehavior* player = PlayerOne();
    MoveTo(*player, {ForwardDoorX - 2.5f, DoorY});
    ASSERT_TRUE(forward->open);
    // Killed only after the door has opened, so that a dead player meets an open door and not a
    // closed one.
    player->Kill();
    MoveTo(*player, {ForwardDoorX, DoorY});
    // Sets this restart apart from the reload after a kill zone, which leaves LoadSaved false.
    EXPECT_TRUE(GlobalVariables::LoadSaved) << "restarts from the slot save";
    EXPECT_GT(FramesUntilLoads("World1", 2), 50) << "after the fade";
    EXPECT_EQ(GlobalVariables::LevelIndex, 0) << "no move: the same level again";
}

TEST_F(WorldSceneTest, PlayerTwoAtADoorAfterPlayerOnesDeathDoesNothing) {
    GlobalVariables::TwoPlayer = true;
    StartWithFixture("doors.json");
    Gateway* forward = DoorAt(ForwardDoorX);
    CharacterBehavior* one = PlayerOne();
    CharacterBehavior* two = gm().PlayerTwo.Get();
    ASSERT_TRUE(forward && one && two);
    // Takes player one away from the doors, so that it is player two who opens the forward one.
    MoveTo(*one, {6, DoorY});
    MoveTo(*two, {ForwardDoorX - 2.5f, DoorY});
    ASSERT_TRUE(forward->open);
    one->Kill();
    MoveTo(*two, {ForwardDoorX, DoorY});
    EXPECT_FALSE(forward->transporting);
    // Ten frames are about 0.17 s, longer than the 0.1 s that a move through a door waits.
    Step(*engine, 10);
    EXPECT_EQ(SceneLoads("World1"), 1);
    EXPECT_FALSE(GlobalVariables::LoadSaved);
}

TEST_F(WorldSceneTest, KillZoneKillsPlayerOneOnceAndReloadsTheLevel) {
    StartWithFixture("doors.json");
    CharacterBehavior* player = PlayerOne();
    Object* zone = engine->Instantiate("Obstacles/KillZone", {20, 0, 0});
    ASSERT_NE(zone, nullptr);
    MoveTo(*player, {20, 0});
    EXPECT_TRUE(player->BehaviorState.IsDead);
    EXPECT_TRUE(LevelManager::Instance()->IsKilling());
    EXPECT_FALSE(LevelManager::Instance()->Camera()->FollowsPlayer);

    // A second death while the first runs changes nothing: no second kill routine.
    std::size_t routines = engine->Routines().ActiveCount();
    // No frame is run between the two counts, so only this call could change the number of
    // routines.
    LevelManager::Instance()->KillPlayer();
    EXPECT_EQ(engine->Routines().ActiveCount(), routines);
    // Puts the dead player below the level box, so the bounds check too meets a kill that is
    // already running.
    MoveTo(*player, {0, -40});
    // Counted from the kill this ends at frame 151, about 2.5 s, in the middle of the fade. The 40
    // frames after it end at 191, about 3.2 s, past the 3 s at which the load is due.
    Step(*engine, 60 * 2 + 30);
    EXPECT_EQ(SceneLoads("World1"), 1) << "2 s of death, then the 1 s fade";
    Step(*engine, 40);
    EXPECT_EQ(SceneLoads("World1"), 2);
    EXPECT_FALSE(GlobalVariables::LoadSaved) << "a death reload keeps the entry values";
}

TEST_F(WorldSceneTest, FallingOutOfTheLevelBoxKillsPlayerOne) {
    StartWithFixture("doors.json");
    CharacterBehavior* player = PlayerOne();
    MoveTo(*player, {0, -40});
    EXPECT_TRUE(LevelManager::Instance()->IsKilling());
    EXPECT_TRUE(player->BehaviorState.IsDead);
    // Two seconds of death and one of fade, with ten frames to spare.
    Step(*engine, 60 * 3 + 10);
    EXPECT_EQ(SceneLoads("World1"), 2);
}

TEST_F(WorldSceneTest, DoorWithoutASpawnMarkerSpawnsAtItself) {
    // Registered under the doors' own path before the scene loads, so the layout's doors are built
    // from this version, which has no marker child.
    engine->RegisterTemplate("Doors/Gateway", [](Object& root) {
        root.AddComponent<SpriteRenderer>();
        Object& panel = root.GetEngine().CreateObject("Panel", &root);
        panel.AddComponent<SpriteRenderer>();
        root.AddComponent<Gateway>();
        root.AddComponent<CheckPoint>();
    });
    StartWithFixture("doors.json");
    CharacterBehavior* player = PlayerOne();
    ASSERT_NE(player, nullptr);
    // Expects -27.5, half a unit left of the door, with a far tighter tolerance than the tests
    // that use a marker.
    EXPECT_NEAR(player->GetTransform().Position().x, BackDoorX - 0.5f, 1e-4f);
    EXPECT_TRUE(engine->GetLog().Contains("has no spawn marker"));
}

TEST_F(WorldSceneTest, VisitedBonusLocksTheBonusDoorThePlayersCameOutOf) {
    GlobalVariables::IsBonus = true;  // coming back out of the bonus level
    engine->RegisterTextAsset("Levels/level1", ReadFixture("doors.json"));
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 0;
    // Loaded by hand because the visited flag has to be set between the first frame and the spawn
    // at 0.025 s. The frames add up to four, as in Start.
    engine->LoadScene("World1");
    Step(*engine);
    LevelVariables::bonusVisited = true;  // as the level's save would restore it
    Step(*engine, 3);
    Gateway* bonus = DoorAt(BonusDoorX);
    ASSERT_TRUE(bonus->occupied) << "the players still come out of it";
    EXPECT_TRUE(bonus->locked);
    EXPECT_TRUE(engine->GetLog().Contains("Bonus ignore"));

    MoveTo(*PlayerOne(), {6, DoorY});
    Step(*engine, 16);
    EXPECT_FALSE(bonus->open);
    EXPECT_TRUE(bonus->locked);
    EXPECT_EQ(bonus->Barrier->Layer(), Layers::Platforms);
}

TEST_F(WorldSceneTest, AnyColliderOpensADoorAndAWalkerTurnsAtIt) {
    engine->RegisterTemplate("Test/BodyWalker", [](Object& root) {
        root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        root.AddComponent<BoxCollider2D>();
        // Lets the walker turn without ground under it, so a turn here can be put down to the
        // door.
        root.AddComponent<AISimpleWalk>().NeedsGroundToChangeDirection = false;
    });
    StartWithFixture("doors.json");
    Gateway* forward = DoorAt(ForwardDoorX);
    Object* walker = engine->Instantiate("Test/BodyWalker", {20, DoorY, 0});
    // Read before the contact, so the test asks for a reversal and not for a particular side.
    float direction = walker->GetComponent<AISimpleWalk>()->Direction().x;
    // Comes from the right, where the player tests come from the left: the door opens from both
    // sides. At its centre the walker turns round, and no move starts.
    walker->GetTransform().SetPosition({ForwardDoorX + 2.5f, DoorY, 0});
    Step(*engine);
    EXPECT_TRUE(forward->open);
    walker->GetTransform().SetPosition({ForwardDoorX, DoorY, 0});
    Step(*engine);
    EXPECT_EQ(walker->GetComponent<AISimpleWalk>()->Direction().x, -direction);
    EXPECT_FALSE(forward->transporting);
}

TEST_F(WorldSceneTest, FinishTriggerGoesToItsSceneAfterTheFade) {
    StartWithFixture("doors.json");
    Object& finish = engine->CreateObject("Finish");
    finish.GetTransform().SetPosition({20, DoorY, 0});
    finish.AddComponent<BoxCollider2D>().IsTrigger = true;
    finish.AddComponent<FinishLevel>().LevelName = "Sandbox";
    MoveTo(*PlayerOne(), {20, DoorY});
    EXPECT_TRUE(GUIManager::Instance(*engine)->FaderShown());
    // With the frame in MoveTo this is 56 frames, about 0.93 s and still inside the fade; ten more
    // make 66, or 1.1 s.
    Step(*engine, 55);
    EXPECT_EQ(SceneLoads("Sandbox"), 0);
    Step(*engine, 10);
    EXPECT_EQ(SceneLoads("Sandbox"), 1);
}

TEST_F(WorldSceneTest, RestarterReloadsTheSceneAtOnce) {
    StartWithFixture("doors.json");
    Object& restarter = engine->CreateObject("Restarter");
    restarter.GetTransform().SetPosition({20, DoorY, 0});
    restarter.AddComponent<BoxCollider2D>().IsTrigger = true;
    restarter.AddComponent<LevelRestarter>();
    MoveTo(*PlayerOne(), {20, DoorY});
    // The second load falls within the single frame run by MoveTo, so there was no fade to wait
    // for.
    EXPECT_EQ(SceneLoads("World1"), 2);
    EXPECT_FALSE(GlobalVariables::LoadSaved);
}

TEST_F(WorldSceneTest, GotoLevelWhilePausedLoadsWithoutTheFadeWait) {
    StartWithFixture("doors.json");
    // The request is made from a component's Update, so it runs inside the frame that Step
    // advances.
    auto& caller = engine->CreateObject("Caller").AddComponent<GotoCaller>();
    caller.Scene = "";
    engine->RegisterScene("StartScreen", [](Engine&) {});
    // At time scale 0 a wait in game time would never end. A load within the one frame below shows
    // that there was no such wait.
    engine->GetTime().SetTimeScale(0);
    caller.Go = true;
    Step(*engine);
    EXPECT_EQ(SceneLoads("StartScreen"), 1) << "an empty name goes to the start screen";
    EXPECT_EQ(engine->GetTime().TimeScale(), 1) << "unpaused";
}

TEST_F(WorldSceneTest, BackgroundKeepsCentredOnTheCamera) {
    StartWithFixture("doors.json");
    Object& background = engine->CreateObject("Backdrop");
    background.GetTransform().SetPosition({0, 0, 30});
    background.AddComponent<LevelBackground>();
    // Two frames give the camera and then the backdrop time to follow, and the half-unit tolerance
    // leaves room for a small lag. Only x and y follow; the depth of 30 must stay.
    MoveTo(*PlayerOne(), {12, DoorY}, 2);
    Vec3 camera = engine->FindWithTag("MainCamera")->GetTransform().Position();
    Vec3 p = background.GetTransform().Position();
    EXPECT_NEAR(p.x, camera.x, 0.5f);
    EXPECT_NEAR(p.y, camera.y, 0.5f);
    EXPECT_EQ(p.z, 30);
}

// A world has seven levels: world 1 ends at level 7 and world 2 begins at 8, while world 10 ends
// at 70. A nextLevelNumber of 0 means that the next scene has no level to check.
struct WorldEndCase {
    int world;
    int levelNumber;  // the last level of that world
    int nextWorld;
    std::string nextScene;
    int nextLevelNumber;  // the next world's first level, or 0
};

void PrintTo(const WorldEndCase& c, std::ostream* os) {
    *os << "world " << c.world << " level " << c.levelNumber << " -> world " << c.nextWorld << " (" << c.nextScene << ")";
}

class LastLevelTest : public WorldSceneTest, public ::testing::WithParamInterface<WorldEndCase> {};

TEST_P(LastLevelTest, ForwardFromTheLastLevelLeadsToTheNextWorld) {
    const WorldEndCase& c = GetParam();
    // An empty scene will do, as only its loading is counted.
    engine->RegisterScene("EndStory", [](Engine&) {});
    engine->RegisterTextAsset("Levels/level" + std::to_string(c.levelNumber), ReadFixture("doors.json"));
    if (c.nextLevelNumber)
        engine->RegisterTextAsset("Levels/level" + std::to_string(c.nextLevelNumber), ReadFixture("doors.json"));
    GlobalVariables::WorldIndex = c.world;
    // For world 1 this stands for index 6, level 7; for world 10 it gives 9 * 7 + 7 = 70.
    GlobalVariables::LevelIndex = -1;  // the world's last level
    engine->LoadScene("World" + std::to_string(c.world));
    Step(*engine, 4);
    ASSERT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, c.levelNumber);
    CharacterBehavior* player = PlayerOne();
    ASSERT_NE(player, nullptr);
    MoveTo(*player, {ForwardDoorX - 2.5f, DoorY});
    MoveTo(*player, {ForwardDoorX, DoorY});
    EXPECT_GE(FramesUntilLoads(c.nextScene, 1), 0);
    // After world 10 the index still moves on to 11, although the scene that loads is EndStory.
    EXPECT_EQ(GlobalVariables::WorldIndex, c.nextWorld);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0);
    if (!c.nextLevelNumber) return;
    Step(*engine, 4);
    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LevelNumber, c.nextLevelNumber);
    EXPECT_NE(PlayerOne(), nullptr) << "the next world's first level is played";
}

INSTANTIATE_TEST_SUITE_P(Worlds, LastLevelTest,
                         ::testing::Values(WorldEndCase{1, 7, 2, "World2", 8}, WorldEndCase{10, 70, 11, "EndStory", 0}),
                         [](const ::testing::TestParamInfo<WorldEndCase>& info) {
                             return "World" + std::to_string(info.param.world);
                         });

// A door that leads to a layout that is not there (here a bonus level of the last arena, which
// has none) must not strand the player in an empty scene.
TEST_F(WorldSceneTest, AWorldWithoutItsLayoutLogsOneErrorAndGoesBackToTheStart) {
    GlobalVariables::WorldIndex = 10;
    GlobalVariables::LevelIndex = 6;
    // The forced number takes the place of level 70, which world 10 and index 6 would give.
    GlobalVariables::ForceLevelNumber = 1070;
    GlobalVariables::direction = DirectionEnum::Backwards;
    engine->LoadScene("World10");
    // Only the difference is checked, so errors logged up to here do not count.
    const int errorsBefore = engine->GetLog().ErrorCount();
    EXPECT_GE(FramesUntilLoads("StartScreen", 1, 5), 0);
    EXPECT_EQ(engine->GetLog().ErrorCount() - errorsBefore, 1);
    EXPECT_TRUE(engine->GetLog().Contains("World 10: layout Levels/level1070 not found; back to StartScreen"));
    // The globals must be back at their starting values. If the forced number stayed, the next
    // start would ask for the same absent layout again.
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_EQ(GlobalVariables::LevelIndex, 0);
    EXPECT_EQ(GlobalVariables::direction, DirectionEnum::Forwards);
    EXPECT_EQ(GlobalVariables::ForceLevelNumber, -1);
}

TEST(WorldSceneDeterminism, SameStartGivesTheSameTrace) {
    // Each run resets the static variables and builds a new engine with the same seed, so nothing
    // carries over from the first run to the second.
    auto run = [] {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        auto engine = MakeEngine({.seed = 5});
        TraceRecorder trace(*engine);
        engine->LoadScene("World1");
        Step(*engine, 120);
        Vec3 p = GameManager::Instance(*engine).Player->GetTransform().Position();
        // The final position is added so that a drift in movement shows up even if the trace lines
        // agree.
        return trace.Text() + std::to_string(p.x) + " " + std::to_string(p.y);
    };
    EXPECT_EQ(run(), run());
}

}  // namespace

namespace {

TEST_F(WorldSceneTest, CampaignPageOpensOnlyAnHttpsAddress) {
    engine->LoadScene("World1");
    Step(*engine);
    auto* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->CampaignPageUrl = "";
    manager->OpenCampaignPage();
    EXPECT_EQ(engine->GetLog().Count("The campaign page could not be opened"), 1);
    engine->MutableConfig().extra["campaign_url"] = "file:///etc/passwd";
    manager->OpenCampaignPage();
    // The count goes on from the first call, so 2 means that this call logged the message once
    // more.
    EXPECT_EQ(engine->GetLog().Count("The campaign page could not be opened"), 2);
}

}  // namespace
