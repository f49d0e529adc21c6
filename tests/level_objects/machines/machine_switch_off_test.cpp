// The masher, the laser and the turret on a plug's cable in a real World 1 scene: pulling
// the plug switches each off while the camera pans to it and comes back; a level built with
// the plug already pulled starts with each off, with no pan. Then the masher's switch-offs
// in the middle of its cycle.
#include <gtest/gtest.h>

#include <map>

#include "enemies/control/ai_react.h"
#include "game/game_manager.h"
#include "game/level/level_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/machines/laser.h"
#include "level_objects/machines/masher.h"
#include "level_objects/machines/turret.h"
#include "level_objects/power/plug.h"
#include "platform/anim/animator.h"
#include "platform/services/files.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::CellX;
using testing_support::CellY;
using testing_support::Grid;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// A plug whose cable climbs two cells and runs right under the machine.
std::string MachineLevel(const std::string& prefab) {
    // The plug sits at column 6 of row 29 and the machine at column 10 of row 26. The detail tiles
    // join them: up from the plug through row 28, round the corner in row 27, then along to column
    // 10, just below the machine. Moving either object means redrawing the cable too.
    return "[Tiles]\nkey # frame=0\n" + Grid(24, {{30, std::string(24, '#')}, {31, std::string(24, '#')}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
           "key P prefab=Obstacles/Plug\nkey M prefab=" + prefab + "\n" +
           Grid(24, {{26, "..........M............."}, {29, "..<...P...............>."}}) +
           "[Details]\nkey | frame=151\nkey _ frame=150\nkey a frame=152\nkey c frame=154\n" +
           Grid(24, {{27, "......a___c............."}, {28, "......|................."}});
}

struct MachineCase {
    const char* name;
    const char* prefab;
    // Looks the machine up on every call, so nothing is held across frames. A scene without the
    // machine reads as not off, so a check for the switch-off cannot pass on an absent one.
    std::function<bool(Engine&)> off;  // the machine reads as switched off
};

void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }

bool MasherOff(Engine& e) {
    auto* m = e.FindObjectOfType<Masher>();
    return m && !m->switchedOn && !m->GetComponent<AIReact>()->Enabled();
}
bool LaserOff(Engine& e) {
    auto* l = e.FindObjectOfType<Laser>();
    return l && !l->BeamShown() && !l->Humming() && !l->Active();
}
bool TurretOff(Engine& e) {
    auto* t = e.FindObjectOfType<Turret>();
    return t && !t->armed && t->GetComponent<Animator>()->GetBool("Off");
}

class MachineSwitchOffTest : public ::testing::TestWithParam<MachineCase> {
protected:
    // The variable classes hold static state that outlives a test, so both are reset before the
    // engine is made. The recorder comes last because it attaches to that engine.
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
    }
    void TearDown() override {
        trace.reset();
        GlobalVariables::ResetToDefaults();
    }
    void Start(const char* prefab) { ASSERT_TRUE(testing_support::LoadInlineLevel(*engine, MachineLevel(prefab))); }
    CameraController& Camera() { return *LevelManager::Instance()->Camera(); }
    Plug& ThePlug() { return *engine->FindObjectOfType<Plug>(); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
};

TEST_P(MachineSwitchOffTest, ThePlugSwitchesItOffWhileTheCameraShowsIt) {
    Start(GetParam().prefab);
    Step(*engine, 60);
    ASSERT_FALSE(GetParam().off(*engine));
    ThePlug().Pull(false);
    std::map<std::string, int> at;
    // Frames count from the pull, 60 to a second. Each event keeps only its first frame, and
    // "back" waits for "panned", since the camera also follows the player before the pan.
    for (int frame = 1; frame <= 300; ++frame) {
        Step(*engine);
        if (!at.count("off") && GetParam().off(*engine)) at["off"] = frame;
        if (!at.count("panned") && !Camera().FollowsPlayer) at["panned"] = frame;
        if (at.count("panned") && !at.count("back") && Camera().FollowsPlayer) at["back"] = frame;
    }
    ASSERT_TRUE(at.count("off"));
    // The walk's 0.5 s is 30 frames and the delay of 1 s another 60, giving 90; the further 30
    // leave room for the laser's beam. The pan is first seen at 91, and its 90 frames end at 180.
    EXPECT_LE(at["off"], 90 + 30) << "Open(1) after the walk at 0.5 s (a laser's beam 0.5 s later)";
    EXPECT_EQ(at["panned"], 91) << "the camera glides to the machine";
    EXPECT_EQ(at["back"], 90 + 90) << "and returns 1.5 s later";
    EXPECT_EQ(Camera()._target.Get(), &GameManager::Instance(*engine).Player->GetObject());
    EXPECT_TRUE(GetParam().off(*engine)) << "and stays off";
}

TEST_P(MachineSwitchOffTest, ALevelBuiltWithThePlugPulledStartsWithItOffAndNoPan) {
    // Written before Start, because the saved state has to be there when the level is built.
    Files::Of(*engine).WriteAllText("/savedlevel0_1_0.json", R"({"switchState": [true]})");
    Start(GetParam().prefab);
    bool panned = false;
    for (int frame = 0; frame < 200; ++frame) {
        Step(*engine);
        panned |= !Camera().FollowsPlayer;
    }
    EXPECT_FALSE(panned);
    EXPECT_TRUE(GetParam().off(*engine));
    EXPECT_EQ(trace->Text().find("fires"), std::string::npos) << "a switch laser never shows its beam";
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineSwitchOffTest,
                         ::testing::Values(MachineCase{"Masher", "Obstacles/Masher", MasherOff},
                                           MachineCase{"Laser", "Obstacles/Laser", LaserOff},
                                           MachineCase{"Turret", "Obstacles/Turret", TurretOff}),
                         [](const ::testing::TestParamInfo<MachineCase>& info) { return info.param.name; });

// Inherits the scene helpers only: its tests use TEST_F, which sets no parameter, so they name the
// masher's prefab themselves and must not call GetParam().
class MasherSwitchOffTest : public MachineSwitchOffTest {
protected:
    // The masher with a sensor reaching the floor, and player one under it.
    Masher& Sensing() {
        Start("Obstacles/Masher");
        Masher& m = *engine->FindObjectOfType<Masher>();
        m.GetComponent<AIReact>()->radius = 8;
        Step(*engine, 60);
        // The same column as the M in the level drawing and three rows below it; the radius of 8
        // lets the sensor reach that far down.
        GameManager::Instance(*engine).Player->GetTransform().SetPosition({CellX(10), CellY(29), 0});
        return m;
    }
    int CameraReturns() {
        int n = 0;
        for (const std::string& line : trace->Lines()) n += line.find("Camera back to player one from Masher") != std::string::npos;
        return n;
    }
};

TEST_F(MasherSwitchOffTest, ASwitchOffWhileClosingRetractsTheJawsAndTheCameraReturns) {
    Masher& m = Sensing();
    for (int i = 0; i < 120 && !m.closing; ++i) Step(*engine);
    Step(*engine, 40);
    ASSERT_TRUE(m.closing);
    const float caught = m.top->GetTransform().Position().y;
    ASSERT_LT(caught, m.orgTopPos.y);
    m.StartRoutine(m.Open(0));
    Step(*engine, 2);
    EXPECT_FALSE(Camera().FollowsPlayer);
    EXPECT_FALSE(m.closing);
    int back = 0;
    // Zero doubles as "not yet back", which the loop condition relies on to stop at the first
    // frame with the jaw exactly at its rest height.
    for (int frame = 0; frame < 200 && !back; ++frame) {
        Step(*engine);
        if (!m.opening && m.top->GetTransform().Position().y == m.orgTopPos.y && !back) back = frame;
    }
    ASSERT_GT(back, 0) << "the jaws retract";
    // The jaws travel one unit a second, so the way back follows from the distance: caught 0.6
    // below rest, they need 0.6 * 60 = 36 frames, give or take two.
    EXPECT_NEAR(back, (m.orgTopPos.y - caught) * 60, 2);
    Step(*engine, 91);
    EXPECT_TRUE(Camera().FollowsPlayer) << "1.5 s after the jaws are back";
    EXPECT_EQ(CameraReturns(), 1);
    Step(*engine, 400);
    EXPECT_FALSE(m.booting || m.closing) << "never boots again";
    EXPECT_EQ(m.top->GetTransform().Position().y, m.orgTopPos.y);
}

TEST_F(MasherSwitchOffTest, ASwitchOffWhileHoldingRetractsAfterTheHold) {
    Masher& m = Sensing();
    for (int i = 0; i < 300 && !m.holding; ++i) Step(*engine);
    ASSERT_TRUE(m.holding);
    m.StartRoutine(m.Open(0));
    // Half of the 60-frame hold, so the switch-off is pending and the jaws must still be shut.
    Step(*engine, 30);
    EXPECT_FALSE(m.opening);
    EXPECT_LT(m.top->GetTransform().Position().y, m.orgTopPos.y) << "closed until the hold ends";
    // The 40 frames carry it past the rest of the hold and the 110 cover the opening of about 106.
    // The 95 after that outlast the 1.5 s the camera waits.
    Step(*engine, 40 + 110);
    EXPECT_EQ(m.top->GetTransform().Position().y, m.orgTopPos.y);
    Step(*engine, 95);
    EXPECT_TRUE(Camera().FollowsPlayer);
}

TEST_F(MasherSwitchOffTest, APoweredMasherLeavesTheCameraAloneAtTheEndOfItsCycles) {
    Masher& m = Sensing();
    int slams = 0;
    bool was = false;
    // One cycle lasts about 422 frames (30 boot, 106 closing, 60 hold, 106 opening, 120 hold), so
    // slams fall near frames 136 and 558, and 1000 frames hold at least two.
    for (int i = 0; i < 1000; ++i) {
        Step(*engine);
        slams += m.holding && !was && !m.opening;
        was = m.holding;
    }
    EXPECT_GE(slams, 2);
    EXPECT_EQ(CameraReturns(), 0);
    EXPECT_NE(trace->Text().find("Masher Masher slams"), std::string::npos);
}

TEST_F(MasherSwitchOffTest, TheSlamShakesTheCamera) {
    Masher& m = Sensing();
    for (int i = 0; i < 300 && !m.holding; ++i) Step(*engine);
    ASSERT_TRUE(m.holding);
    EXPECT_TRUE(Camera().Shaking());
}

}  // namespace
