// A plug, its cable and a sliding door in a real World 1 scene: the animated pull's
// timeline (freeze, walk, flicker, camera pan to the door and back, release), the instant
// pull of a level built with the plug already pulled, the pulled plug kept across leaving
// and entering the level, and a pull whose cable reaches no machine.
#include <gtest/gtest.h>

#include <map>

#include "content/sounds/sound_bank.h"
#include "game/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/machines/door.h"
#include "level_objects/power/cord.h"
#include "level_objects/power/plug.h"
#include "level_source.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/files.h"
#include "platform/ui/scene_fade.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// A level of 20 columns: the backward door, a plug whose cable climbs, runs right and ends
// above a sliding door in a corridor under a block, and the forward door.
std::string PlugLevel(bool withDoor = true) {
    // Writes 32 rows of 20 columns and fills each row that is not given with dots. The map is
    // taken by value because operator[] needs a map it may modify.
    auto grid = [](std::map<int, std::string> rows) {
        std::string out = "grid\n";
        for (int r = 0; r < 32; ++r) out += (rows.count(r) ? rows[r] : std::string(20, '.')) + "\n";
        return out;
    };
    // The three grids lie over each other cell by cell: the block in row 27 is directly above the
    // door in row 28, and the plug in row 29 stands on the floor of row 30. Moving a symbol in one
    // grid means checking the others and the coordinates below.
    return "[Tiles]\nkey # frame=0\n" +
           grid({{27, "..........#........."}, {30, std::string(20, '#')}, {31, std::string(20, '#')}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
           "key P prefab=Obstacles/Plug\nkey D prefab=Obstacles/SlidingDoor\n" +
           grid({{28, withDoor ? "..........D........." : std::string(20, '.')},
                 {29, "..<...P.........>..."}}) +
           "[Details]\nkey | frame=151\nkey _ frame=150\nkey a frame=152\nkey c frame=154\n" +
           grid({{27, "......a___c........."}, {28, "......|............."}});
}

// World positions of the layout's cells, which are 2 units wide and high: x is 2 * column - 31 and
// y is 31 - 2 * row. The plug in column 6 is at -19, the door in column 10 and row 28 at (-11,
// -25).
constexpr float PlugX = -19, DoorX = -11, DoorY = -25, FloorY = -27;

class PlugScenarioTest : public ::testing::Test {
protected:
    // The run and level variables are static and outlive an engine, so they are reset before the
    // engine is made, or one test's pulled plug would show up in the next.
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
    }
    // The recorder was built on the engine, so it is released first.
    void TearDown() override { trace.reset(); }

    // Registers the same layout as two levels, so that going forward from the first finds another
    // plug and door. A failed assertion in here returns from Start only, and the calling test
    // carries on.
    void Start(bool withDoor = true) {
        std::vector<std::string> errors;
        std::string layout = LevelSource::Convert(PlugLevel(withDoor), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        engine->RegisterTextAsset("Levels/level1", layout);
        engine->RegisterTextAsset("Levels/level2", layout);
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine->LoadScene("World1");
        Step(*engine, 4);
    }
    GameManager& gm() { return GameManager::Instance(*engine); }
    // Dereferences the search result, so a plug must be in the scene. TheDoor returns a pointer
    // instead, because a level can be built without a door.
    Plug& ThePlug() { return *engine->FindObjectOfType<Plug>(); }
    Door* TheDoor() { return engine->FindObjectOfType<Door>(); }
    CameraController& Camera() { return *LevelManager::Instance()->Camera(); }
    std::vector<Cord*> Cables() { return engine->FindObjectsOfType<Cord>(); }
    // Demands that exactly the lit renderer is on. A false result therefore covers both renderers
    // on or both off as well as a properly dark tile.
    static bool Lit(const Cord& cord) { return cord.cableOn->Enabled() && !cord.cableOff->Enabled(); }
    // Counts the sources that hold the clip at this moment. A sound whose source has gone is no
    // longer counted, so a short sound has to be sampled frame by frame.
    int SoundsOf(const char* name) {
        AudioClipPtr clip = SoundBank::Of(*engine).Clip(name);
        int n = 0;
        for (AudioSource* s : engine->FindObjectsOfType<AudioSource>()) n += s->Clip() == clip;
        return n;
    }
    int SceneLoads() {
        int n = 0;
        for (const std::string& line : trace->Lines()) n += line.ends_with("event scene World1");
        return n;
    }
    // Changes level and returns once the new scene has loaded and its fade is over. The load is
    // recognised by a rising count of scene events in the trace, since both levels load the same
    // scene name. Pointers to objects fetched before the call belong to the old scene.
    void Leave(bool forward) {
        int before = SceneLoads();
        auto* grid = engine->FindObjectOfType<PickerTileMap>();
        if (forward) grid->NextLevel();
        else grid->PrevLevel();
        // The limit of 200 steps turns a level change that never happens into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 200 && SceneLoads() == before; ++i) Step(*engine);
        ASSERT_GT(SceneLoads(), before);
        Step(*engine, 4);
        for (int i = 0; i < 200 && SceneFade::IsFading(*engine); ++i) Step(*engine);
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
};

TEST_F(PlugScenarioTest, PlayerAtThePlugGetsThePromptAndPullsIt) {
    Start();
    CharacterBehavior* player = gm().Player.Get();
    ASSERT_NE(player, nullptr);
    Step(*engine, 60);  // the door has let the player out
    player->GetTransform().SetPosition({PlugX, FloorY, 0});
    Step(*engine, 2);
    EXPECT_TRUE(player->BehaviorState.CanPickup);
    ASSERT_NE(ThePlug().Prompt(), nullptr);
    EXPECT_EQ(ThePlug().Prompt()->Name(), "ButtonY") << "a keyboard shows the Y prompt";
    player->Pickup();
    EXPECT_TRUE(ThePlug().IsPulled());
    // The plug of this layout records its state in entry 0, the same entry the saved level below
    // sets.
    EXPECT_TRUE(LevelVariables::switchState[0]);
    EXPECT_FALSE(player->BehaviorState.CanPickup);
}

TEST_F(PlugScenarioTest, AnAnimatedPullFreezesWalksFlickersPansToTheDoorAndReleases) {
    Start();
    Step(*engine, 60);
    ASSERT_TRUE(gm().CanMove);
    Door* door = TheDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetTransform().Position().y, DoorY);
    std::vector<Cord*> cables = Cables();
    // Five pieces in row 27 of the details grid and one in row 28.
    ASSERT_EQ(cables.size(), 6u);
    for (Cord* c : cables) EXPECT_TRUE(c->Energized) << "powered at the start";

    // Frames after the pull at which each step first shows.
    std::map<std::string, int> at;
    // Keeps only the first frame at which a condition holds, so later repeats do not move the
    // recorded time.
    auto mark = [&](const std::string& what, bool now, int frame) {
        if (now && !at.count(what)) at[what] = frame;
    };
    ThePlug().Pull(false);
    for (int frame = 1; frame <= 200; ++frame) {
        Step(*engine);
        mark("frozen", !gm().CanMove, frame);
        mark("pulled look", ThePlug().GetComponent<Animator>()->GetBool("Pulled"), frame);
        mark("pull sound", SoundsOf("plug_pull") > 0, frame);
        mark("tiles dark", !Lit(*cables[0]), frame);
        // Being lit counts only after the tiles have been dark once, otherwise the very first
        // frame would qualify. The marks below chain in the same way, so their order matters.
        mark("tiles lit again", at.count("tiles dark") && Lit(*cables[0]), frame);
        mark("tiles dark for good", at.count("tiles lit again") && !Lit(*cables[0]), frame);
        mark("door opening", door->opening, frame);
        mark("camera frozen", !Camera().FollowsPlayer, frame);
        mark("door open", at.count("door opening") && !door->opening, frame);
        mark("camera back", at.count("camera frozen") && Camera().FollowsPlayer, frame);
        mark("released", at.count("frozen") && gm().CanMove, frame);
    }
    // The walk begins 0.5 s after the pull, which is 30 steps; the times below are counted from
    // there.
    EXPECT_EQ(at["frozen"], 30);
    EXPECT_EQ(at["pulled look"], 30);
    EXPECT_EQ(at["pull sound"], 30);
    // A wait ends on the first step at or past its time: 0.332 s is 19.92 steps and shows at 20,
    // 0.415 s is 24.9 and shows at 25.
    EXPECT_EQ(at["tiles dark"], 30 + 20);       // 0.332 s after the walk
    EXPECT_EQ(at["tiles lit again"], 30 + 25);  // 0.415 s
    EXPECT_EQ(at["tiles dark for good"], 30 + 30);
    EXPECT_EQ(at["door opening"], 90) << "Open(1) from the walk";
    EXPECT_EQ(at["camera frozen"], 91) << "Freeze(0.01) from the door's Open";
    EXPECT_EQ(at["door open"], 90 + 36) << "36 steps of 0.125";
    EXPECT_EQ(at["camera back"], 90 + 36 + 30) << "Thaw(0.5)";
    // 2.25 s is 135 steps, and 30 + 135 = 165. The players get control back only after the camera
    // has returned at frame 156.
    EXPECT_EQ(at["released"], 165) << "2.25 s after the walk";
    for (Cord* c : cables) EXPECT_FALSE(Lit(*c));
    // 36 steps of 0.125 add up to the 4.5 units the door has moved down.
    EXPECT_NEAR(door->GetTransform().Position().y, DoorY - 4.5f, 1e-4f);
    EXPECT_EQ(Camera()._target.Get(), &gm().Player->GetObject());
    EXPECT_EQ(SoundsOf("slide_door_open"), 0) << "played and gone";
}

TEST_F(PlugScenarioTest, ALevelBuiltWithThePlugPulledOpensAtOnceWithoutPanOrSound) {
    // The file has to exist before Start loads the scene, because the plug is expected to be
    // pulled as soon as the level is built.
    Files::Of(*engine).WriteAllText("/savedlevel0_1_0.json", R"({"switchState": [true]})");
    Start();
    EXPECT_TRUE(ThePlug().IsPulled());
    bool panned = false;
    int sounds = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Step(*engine);
        // Collected over every frame, since a pan or sound that came and went would leave no trace
        // in the final state.
        panned |= !Camera().FollowsPlayer;
        sounds += SoundsOf("plug_pull") + SoundsOf("slide_door_open");
    }
    EXPECT_FALSE(panned);
    EXPECT_EQ(sounds, 0);
    EXPECT_TRUE(ThePlug().GetComponent<Animator>()->GetBool("Pulled"));
    for (Cord* c : Cables()) EXPECT_FALSE(Lit(*c));
    // An instant opening moves the door 3.6 units, not the 4.5 of the animated one, so this number
    // also tells which way it was opened.
    EXPECT_NEAR(TheDoor()->GetTransform().Position().y, DoorY - 3.6f, 1e-4f);
    EXPECT_FALSE(TheDoor()->opening);
    EXPECT_TRUE(gm().CanMove);
}

TEST_F(PlugScenarioTest, APulledPlugIsKeptWhenTheLevelIsLeftAndEnteredAgain) {
    Start();
    Step(*engine, 30);
    ThePlug().Pull(false);
    // 200 steps outlast the release at frame 165, so the level is not left in the middle of a
    // pull.
    Step(*engine, 200);
    Leave(true);
    EXPECT_FALSE(ThePlug().IsPulled()) << "level 2 has its own plug";
    Leave(false);
    EXPECT_TRUE(ThePlug().IsPulled());
    Step(*engine, 20);
    for (Cord* c : Cables()) EXPECT_FALSE(Lit(*c));
    // The offset of the instant opening: on re-entry the door is opened afresh from the kept
    // switch, without replaying the animation.
    EXPECT_NEAR(TheDoor()->GetTransform().Position().y, DoorY - 3.6f, 1e-4f);
}

TEST_F(PlugScenarioTest, APullThatFindsNoMachineStillReleasesThePlayers) {
    Start(false);
    Step(*engine, 30);
    ThePlug().Pull(false);
    // One step past the walk at 30, when the freeze has begun.
    Step(*engine, 31);
    EXPECT_FALSE(gm().CanMove);
    // This makes 164 steps since the pull, one short of the release at 165; the two steps after it
    // cross that point.
    Step(*engine, 133);
    EXPECT_FALSE(gm().CanMove);
    Step(*engine, 2);
    EXPECT_TRUE(gm().CanMove) << "2.25 s after the walk";
}

}  // namespace
