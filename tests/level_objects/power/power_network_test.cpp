// The cable walk of a plug on hand-placed cable tiles: the powering walk and its pulse
// directions, the switching-off walk with its machine search, forks, the depth limit, and
// the pull itself (once only; fuses break once).
#include <gtest/gtest.h>

#include "game/run/level_variables.h"
#include "level_objects/power/cord.h"
#include "level_objects/power/fuse.h"
#include "level_objects/power/plug.h"
#include "level_objects/power/switchable.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A machine that counts what the network asks of it.
class CountingMachine : public Switchable {
public:
    int Flickers = 0, Opens = 0, InstantOpens = 0;
    void Flicker() override { ++Flickers; }
    // A plain function that hands back the base routine, so the count rises at the call itself,
    // while the caller still gets the base's wait to run.
    Routine Open(float duration) override {
        ++Opens;
        return Switchable::Open(duration);
    }
    Routine InstantOpen(float duration) override {
        ++InstantOpens;
        return Switchable::InstantOpen(duration);
    }
    int Found() const { return Opens + InstantOpens; }
};

class PowerNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelVariables::Reset();
        engine = MakeEngine();
    }

    // As the level builder places a cable piece: its template, turned, on "Foreground".
    Cord& Cable(Vec2 at, int frame = 150) {
        // Frames 150 and 151 share the straight template and differ by a quarter turn. The corner
        // frames all use one unturned template, so only ReferenceFrame tells them apart.
        const char* path = frame <= 151 ? "Environment/PowerCordStraight" : "Environment/PowerCordCorner";
        Object* o = engine->Instantiate(path, {at, 0});
        o->SetLayer(Layers::Foreground);
        o->GetTransform().SetLocalEulerZ(frame == 151 ? 90.0f : 0.0f);
        Cord* cord = o->GetComponent<Cord>();
        cord->ReferenceFrame = frame;
        return *cord;
    }
    Plug& MakePlug(Vec2 at, const char* path = "Obstacles/Plug") {
        return *engine->Instantiate(path, {at, 0})->GetComponent<Plug>();
    }
    // The box reaches half a unit from its centre to each side, so a machine placed 1.5 units from
    // a tile has its edge 1 unit from the tile's centre. KeepScanning decides whether the walk
    // goes on past the machine.
    CountingMachine& Machine(Vec2 at, bool keepScanning = false) {
        Object& o = engine->CreateObject("Machine");
        o.GetTransform().SetPosition({at, 0});
        o.AddComponent<BoxCollider2D>().Size = {1, 1};
        auto& machine = o.AddComponent<CountingMachine>();
        machine.KeepScanning = keepScanning;
        return machine;
    }
    static bool Lit(const Cord& cord) { return cord.cableOn->Enabled() && !cord.cableOff->Enabled(); }
    // Reads the state the animator is in now, so it is meaningful only after the powering walk has
    // run.
    static bool Reversed(const Cord& cord) {
        return cord.GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Reverse");
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(PowerNetworkTest, PoweringWalkRunsDepthFirstAtATenthOfASecondAndTurnsThePulses) {
    // plug(0,0) -> right (2,0) -> up (2,2) -> left (0,2) -> up (0,4); (0,2) is also right above
    // the plug, but depth first reaches it from the right, moving left.
    Plug& plug = MakePlug({0, 0});
    Cord& right = Cable({2, 0}, 152);
    Cord& corner = Cable({2, 2}, 155);
    Cord& above = Cable({0, 2}, 153);
    Cord& top = Cable({0, 4}, 154);
    Step(*engine);  // the scene start: the plug's routines begin
    Step(*engine, 5);
    EXPECT_FALSE(right.Energized) << "nothing before 0.1 s";
    Step(*engine);
    // One step earlier no tile had power, and now all four have it: the walk covers the whole
    // cable within a single step.
    for (Cord* c : {&right, &corner, &above, &top}) EXPECT_TRUE(c->Energized);
    EXPECT_TRUE(Reversed(right)) << "152 entered moving right";
    EXPECT_TRUE(Reversed(corner)) << "155 entered moving up";
    EXPECT_TRUE(Reversed(above)) << "153 entered moving left, not up from the plug";
    EXPECT_FALSE(Reversed(top)) << "154 reverses only moving down";
    EXPECT_FALSE(plug.IsPulled());
    for (Cord* c : {&right, &corner, &above, &top}) EXPECT_TRUE(Lit(*c)) << "powering changes no look";
}

TEST_F(PowerNetworkTest, ReverseTableFollowsTheDirectionOfTravel) {
    struct Case {
        int direction;
        // Read with the walk above, direction 0 is down, 1 right, 2 up and 3 left. Frame 156 is in
        // no list and so never reverses.
        std::vector<int> reversing;
    } cases[] = {{0, {154}}, {1, {152}}, {2, {150, 155}}, {3, {151, 153}}};
    for (const Case& c : cases)
        for (int frame = 150; frame <= 156; ++frame) {
            bool expected = std::find(c.reversing.begin(), c.reversing.end(), frame) != c.reversing.end();
            EXPECT_EQ(Cord::Reverses(c.direction, frame), expected) << "direction " << c.direction << " frame " << frame;
        }
}

TEST_F(PowerNetworkTest, UnplugOnAwakePullsItselfAtTwoTenthsAndDarkensItsCable) {
    Plug& plug = MakePlug({0, 0});
    plug.UnplugOnAwake = true;
    Cord& tile = Cable({2, 0});
    Step(*engine);  // the scene start
    // 0.2 s is 12 steps, so 11 stop just short of the pull.
    Step(*engine, 11);
    EXPECT_FALSE(plug.IsPulled());
    Step(*engine);
    EXPECT_TRUE(plug.IsPulled()) << "0.2 s after the start";
    EXPECT_TRUE(LevelVariables::switchState[0]);
    // 30 steps to the walk, 30 for the flicker and one to spare.
    Step(*engine, 61);  // the walk 0.5 s after the pull, the flicker over 0.5 s after that
    EXPECT_FALSE(Lit(tile));
}

TEST_F(PowerNetworkTest, AForkIsWalkedEverywhereButPastAMachineThatEndsItsBranch) {
    // Right branch: (2,0) (4,0) (6,0) with a stopping machine under (4,0).
    // Up branch from (2,0): (2,2) (2,4) (2,6), with a machine beside (2,4) that lets the walk on.
    Plug& plug = MakePlug({0, 0});
    Cord* right[] = {&Cable({2, 0}), &Cable({4, 0}), &Cable({6, 0})};
    Cord* up[] = {&Cable({2, 2}, 151), &Cable({2, 4}, 151), &Cable({2, 6}, 151)};
    CountingMachine& stopper = Machine({4, -1.5f}, false);
    // Its left edge is at x = 3, one unit to the right of the tile at (2, 4).
    CountingMachine& passer = Machine({3.5f, 4}, true);
    // Twelve steps carry the scene past the powering walk at 0.1 s, so what follows shows the
    // pull's own walk. The tests below wait for the same reason.
    Step(*engine, 12);
    plug.Pull(true);
    // The walk of an instant pull is over within 7 steps, where an animated one only starts after
    // 30.
    Step(*engine, 7);
    EXPECT_FALSE(Lit(*right[0]));
    EXPECT_FALSE(Lit(*right[1])) << "the tile beside the machine is darkened before the search there";
    EXPECT_TRUE(Lit(*right[2])) << "the stopping machine ended this branch";
    for (Cord* c : up) EXPECT_FALSE(Lit(*c)) << "the other branch and the tile past the passing machine";
    EXPECT_EQ(stopper.InstantOpens, 1);
    EXPECT_EQ(passer.InstantOpens, 1);
    EXPECT_EQ(stopper.Flickers + passer.Flickers, 0) << "an instant pull does not flicker";
}

TEST_F(PowerNetworkTest, AMachineBesideThePlugIsFoundBeforeAnyTile) {
    Plug& plug = MakePlug({0, 0});
    CountingMachine& machine = Machine({1.6f, 0});
    Cord& tile = Cable({0, 2}, 151);
    Step(*engine, 12);
    plug.Pull(true);
    Step(*engine, 7);
    EXPECT_EQ(machine.InstantOpens, 1);
    // The walk remembers the machine it found, even when it never reached a tile.
    EXPECT_EQ(plug.LastMachine(), &machine);
    EXPECT_TRUE(Lit(tile)) << "the machine at the plug ended the walk there";
}

TEST_F(PowerNetworkTest, AWalkPastFiftyTilesStopsAtTheFiftyFirstAndSaysSo) {
    Plug& plug = MakePlug({0, 0});
    std::vector<Cord*> tiles;
    // Tile i stands at x = 2i, so the 51st is at 102, right below the machine placed there.
    for (int i = 1; i <= 55; ++i) tiles.push_back(&Cable({2.0f * i, 0}));
    CountingMachine& beside51 = Machine({102, 1.6f});
    Step(*engine, 12);
    plug.Pull(true);
    Step(*engine, 7);
    // Index 50 is the 51st tile. It is darkened although the walk stops there, because a tile is
    // darkened before the machine search; that search no longer happens, so the machine stays
    // unfound.
    for (int i = 0; i < 51; ++i) EXPECT_FALSE(Lit(*tiles[i])) << "tile " << i + 1;
    for (int i = 51; i < 55; ++i) EXPECT_TRUE(Lit(*tiles[i])) << "tile " << i + 1;
    EXPECT_EQ(beside51.Found(), 0);
    EXPECT_TRUE(engine->GetLog().Contains("Max scan depth!"));
}

TEST_F(PowerNetworkTest, AnAnimatedWalkFlickersTilesOffOnOffAndFlickersAndOpensTheMachine) {
    Plug& plug = MakePlug({0, 0});
    Cord& tile = Cable({2, 0});
    CountingMachine& machine = Machine({2, -1.6f});
    Step(*engine, 12);
    plug.Pull(false);
    Step(*engine, 30);  // 0.5 s: the walk
    EXPECT_EQ(machine.Flickers, 1);
    EXPECT_EQ(machine.Opens, 1);
    // Then off at 0.332 s, on at 0.415 s, off at 0.498 s (frames 20, 25, 30 at 60 per second).
    std::vector<bool> looks;
    for (int frame = 1; frame <= 31; ++frame) {
        Step(*engine);
        looks.push_back(Lit(tile));
    }
    // looks[k] is the state after step k + 1. Indices 20, 25 and 30 are thus frames 21, 26 and 31,
    // one past each change, and index 18 is the last frame before the first.
    EXPECT_TRUE(looks[18]);
    EXPECT_FALSE(looks[20]);
    EXPECT_TRUE(looks[25]);
    EXPECT_FALSE(looks[30]);
}

TEST_F(PowerNetworkTest, APlugIsPulledOnceAndAFuseBreaksOnce) {
    // A fuse is the same Plug component on another template and differs here only in leaving
    // remains behind.
    for (const char* path : {"Obstacles/Plug", "Obstacles/Fuse"}) {
        SCOPED_TRACE(path);
        // Without this the entry set by the plug would already satisfy the check for the fuse.
        LevelVariables::Reset();
        Plug& plug = MakePlug({0, 0}, path);
        plug.SaveIndex = 3;
        Step(*engine, 12);
        plug.Pull(false);
        plug.Pull(false);
        plug.Pull(true);
        EXPECT_TRUE(plug.IsPulled());
        EXPECT_TRUE(LevelVariables::switchState[3]);
        // Three pulls were made, so a count of one shows that the repeated calls did not break the
        // fuse again.
        int remains = 0;
        for (SpriteRenderer* r : engine->FindObjectsOfType<SpriteRenderer>())
            remains += r->GetObject().Name().find("FuseRemains") != std::string::npos;
        EXPECT_EQ(remains, std::string(path) == "Obstacles/Fuse" ? 1 : 0);
        // Both rounds share one engine and place their plug at the origin, so the first has to go
        // before the second is made.
        engine->Destroy(plug.GetObject());
        Step(*engine);
    }
}

TEST_F(PowerNetworkTest, APlugWithoutBoxColliderIsNeverTreatedAsPulled) {
    Object& o = engine->CreateObject("BarePlug");
    auto& plug = o.AddComponent<Plug>();
    plug.Pull(true);
    // The record and the answer differ here: entry 0 is set by the pull, yet IsPulled reports
    // false because there is no box collider. Neither can stand in for the other.
    EXPECT_FALSE(plug.IsPulled());
    EXPECT_TRUE(LevelVariables::switchState[0]);
}

}  // namespace
