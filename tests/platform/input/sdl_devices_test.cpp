// The platform path of game controllers, through SDL's own virtual joysticks: the device
// events SDL sends are the ones a real pad plugged in would send.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input_manager.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::Step;

namespace {

// SDL_PumpEvents gathers device changes into SDL's queue first; the loop then hands each queued
// event to the manager until none is left.
void Drain(InputManager& input) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.HandleEvent(e);
}

TEST(InputSdlDevices, AVirtualPadHotPlugsPressesAndUnplugs) {
    EngineConfig config;
    config.headless = false;  // open real devices
    Engine engine(config);
    engine.GetLog().SetEcho(false);
    auto& input = engine.Service<InputManager>();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller support here";
    std::vector<std::string> connected;
    input.AddControllerConnectedListener([&](const Controller& c) {
        connected.push_back(c.Name);
        // Pads go to players in order of arrival: the list has just grown by one, so the first pad
        // gets player 0 and the second player 1.
        input.GetPlayer(static_cast<int>(connected.size()) - 1)->AddController(c);
    });
    int disconnected = 0;
    input.AddControllerDisconnectedListener([&](const Controller&) { ++disconnected; });
    Drain(input);
    Step(engine);
    // Pads already plugged in are reported by the first drain, so the counts below start from here
    // and not from zero.
    std::size_t before = connected.size();

    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Drain(input);
    Step(engine);
    ASSERT_EQ(connected.size(), before + 1) << "one connect event for one pad";
    ASSERT_LT(before, 2u);
    InputPlayer& player = *input.GetPlayer(static_cast<int>(before));
    ASSERT_EQ(player.JoystickCount(), 1);

    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    // Setting a virtual button or axis only stores the value; SDL_JoystickUpdate below turns it
    // into events, which Drain then delivers.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // 32767 is the largest value of SDL's signed 16-bit axis, so it is expected to read as full
    // deflection, 1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickUpdate();
    Drain(input);
    Step(engine);
    EXPECT_TRUE(player.GetButtonDown("Jump"));
    EXPECT_NEAR(player.GetAxis("MoveX"), 1.0f, 1e-3f);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    Drain(input);
    Step(engine);
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(player.JoystickCount(), 0);
    EXPECT_FALSE(player.GetButton("Jump"));
}

}  // namespace
