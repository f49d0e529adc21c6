// The machine contract's camera routines: a pan to the machine that stays until a thaw sends
// the camera back to player one, and what they do without player one or without a camera.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "level_objects/power/switchable.h"
#include "platform/render/camera.h"
#include "player/camera_controller.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Builds scenes from only the parts the camera routines look up: a camera by its tag, player one
// through the GameManager, and a bare machine. Each test leaves out what it wants to see missing.
class SwitchableTest : public ::testing::Test {
protected:
    void SetUp() override { engine = MakeEngine(); }

    // The object tagged "MainCamera", with or without its controller.
    CameraController* MakeCamera(bool withController = true) {
        Object& o = engine->CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.AddComponent<Camera>();
        // Returns null when no controller was asked for, so only callers that keep the default may
        // dereference the result.
        return withController ? &o.AddComponent<CameraController>() : nullptr;
    }
    Switchable& Machine(Vec2 at) {
        Object& o = engine->CreateObject("Machine");
        o.GetTransform().SetPosition({at, 0});
        return o.AddComponent<Switchable>();
    }
    CharacterBehavior& PlayerOne() {
        Object& p = engine->CreateObject("Dez");
        auto& player = p.AddComponent<CharacterBehavior>();
        // Thaw finds player one through this reference; creating the character alone would not be
        // enough.
        GameManager::Instance(*engine).Player = &player;
        return player;
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(SwitchableTest, FreezePansToTheMachineUntilThawSendsTheCameraBackToPlayerOne) {
    CameraController& camera = *MakeCamera();
    CharacterBehavior& player = PlayerOne();
    Switchable& machine = Machine({12, 3});
    Step(*engine);
    // Set by hand so that the pan has something to switch off.
    camera.FollowsPlayer = true;
    // 0.01 s is shorter than a step of 1/60 s, so the camera is untouched right after the start
    // and lets go of the player in the very next step.
    machine.StartRoutine(machine.Freeze(0.01f, machine.GetTransform().Position()));
    EXPECT_TRUE(camera.FollowsPlayer) << "after 0.01 s";
    Step(*engine);
    EXPECT_FALSE(camera.FollowsPlayer);
    Step(*engine, 120);
    EXPECT_FALSE(camera.FollowsPlayer) << "a pan stays until a thaw";
    machine.StartRoutine(machine.Thaw(0.5f));
    // Thaw(0.5) takes 30 steps: 29 leave the camera on the machine and the next one releases it.
    Step(*engine, 29);
    EXPECT_FALSE(camera.FollowsPlayer);
    Step(*engine);
    EXPECT_TRUE(camera.FollowsPlayer);
    EXPECT_EQ(camera._target.Get(), &player.GetObject());
}

TEST_F(SwitchableTest, ThawWithoutPlayerOneLeavesTheCameraWhereItIs) {
    CameraController& camera = *MakeCamera();
    Switchable& machine = Machine({12, 3});
    Step(*engine);
    machine.StartRoutine(machine.Freeze(0, machine.GetTransform().Position()));
    Step(*engine);
    machine.StartRoutine(machine.Thaw(0));
    Step(*engine, 2);
    EXPECT_FALSE(camera.FollowsPlayer);
    // No target is set without a player, and the camera stays in its panned state.
    EXPECT_EQ(camera._target.Get(), nullptr);
}

TEST_F(SwitchableTest, WithoutACameraControllerBothRoutinesSkipTheCameraWithOneLineEach) {
    for (bool tagged : {false, true}) {
        SCOPED_TRACE(tagged ? "a MainCamera without a controller" : "no MainCamera");
        // A new engine for each round also brings a new log, so the count of 2 below is one line
        // from Freeze and one from Thaw in that round alone.
        engine = MakeEngine();
        if (tagged) MakeCamera(false);
        // Player one is present, so the camera controller is the only thing Thaw lacks.
        PlayerOne();
        Switchable& machine = Machine({12, 3});
        Step(*engine);
        machine.StartRoutine(machine.Freeze(0, machine.GetTransform().Position()));
        machine.StartRoutine(machine.Thaw(0));
        Step(*engine, 2);
        EXPECT_EQ(engine->GetLog().Count("No camera controller on MainCamera"), 2);
    }
}

TEST_F(SwitchableTest, TheBaseOperationsOnlyWait) {
    Switchable& machine = Machine({0, 0});
    Step(*engine);
    // The three waits run side by side, so 30 steps are enough for all of them.
    RoutineHandle open = machine.StartRoutine(machine.Open(0.5f));
    RoutineHandle close = machine.StartRoutine(machine.Close(0.5f));
    RoutineHandle instant = machine.StartRoutine(machine.InstantOpen(0.5f));
    machine.Flicker();
    // 29 steps are about 0.483 s, just short of the 0.5 s each routine waits.
    Step(*engine, 29);
    EXPECT_TRUE(machine.IsRoutineRunning(open) && machine.IsRoutineRunning(close) && machine.IsRoutineRunning(instant));
    Step(*engine);
    EXPECT_FALSE(machine.IsRoutineRunning(open) || machine.IsRoutineRunning(close) || machine.IsRoutineRunning(instant));
}

}  // namespace
