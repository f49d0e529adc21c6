// A player who runs into a door is taken through it, at any speed and either way: straight
// in from afar, and after overshooting its reach and turning straight back. The turn is the
// case that shows the fault: the close that his way out started shuts the door in front of
// him, and reaching its doorway must then open it and take him in the same contact.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "game/level/gateway.h"
#include "game/run/global_variables.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "support/inline_level.h"
#include "support/inline_play.h"
#include "support/test_engine.h"

using namespace game;
using testing_support::Grid;
using testing_support::Step;

namespace {

struct Arrival {
    const char* name;
    DirectionEnum door;  // the door he runs into
    float way;           // +1: he arrives running right
    float speed;         // units per second
    bool turnsBack;      // starts inside the door's reach, runs out and comes straight back
};

void PrintTo(const Arrival& a, std::ostream* os) { *os << a.name; }

class DoorWayInTest : public ::testing::TestWithParam<Arrival> {};

constexpr int FramesBeyondTheReach = 5;  // a quick turn: back before the door's close is due

template <class F> bool StepUntil(platform::Engine& engine, F&& done, int frames = 120) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step(engine);
    }
    return done();
}

TEST_P(DoorWayInTest, RunningIntoTheDoorTakesThePlayerThrough) {
    const Arrival& a = GetParam();
    testing_support::InlinePlay play;
    GlobalVariables::direction = DirectionEnum::Forwards;  // out of the backward door
    // World 2: its first level's backward door leads somewhere.
    ASSERT_TRUE(play.Load("[Tiles]\nkey # frame=0\n" + Grid(24, {{30, std::string(24, '#')}, {31, std::string(24, '#')}}) +
                              "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n" +
                              Grid(24, {{29, "....<...........>......."}}),
                          2));
    Gateway* door = nullptr;
    for (Gateway* g : play.engine->FindObjectsOfType<Gateway>())
        if (g->Direction == a.door) door = g;
    ASSERT_NE(door, nullptr);
    ASSERT_FALSE(door->open) << "closed before he comes";

    CharacterBehavior& one = *play.one;
    one.BehaviorParameters().MovementSpeed = a.speed;
    auto& box = *one.GetComponent<platform::BoxCollider2D>();
    const float doorX = door->GetTransform().Position().x;
    const platform::Vec3 p = one.GetTransform().Position();
    // Inside the open trigger (6 wide) but clear of the doorway, or far out of its reach.
    one.GetTransform().SetPosition({doorX - a.way * (a.turnsBack ? 2.0f : 7.0f), p.y, p.z});
    auto& input = play.engine->Service<platform::InputManager>();
    if (a.turnsBack) {
        input.LoadReplay("0 0 MoveX " + std::to_string(-a.way) + "\n");
        ASSERT_TRUE(StepUntil(*play.engine, [&] { return box.IsTouching(*door->openTrigger); }));
        EXPECT_TRUE(door->open) << "he opened it";
        ASSERT_TRUE(StepUntil(*play.engine, [&] { return !box.IsTouching(*door->openTrigger); }));
        Step(*play.engine, FramesBeyondTheReach);
    }
    input.LoadReplay("0 0 MoveX " + std::to_string(a.way) + "\n");
    bool taken = false;
    for (int frame = 0; frame < 120 && !taken; ++frame) {
        Step(*play.engine);
        taken = door->transporting;
        if ((one.GetTransform().Position().x - doorX) * a.way > 1) break;  // through the doorway
    }
    EXPECT_TRUE(taken) << "ran through the door at x " << one.GetTransform().Position().x;
    EXPECT_NEAR(std::fabs(one.Speed().x), a.speed, 0.01f) << "at the speed of the case";
}

INSTANTIATE_TEST_SUITE_P(
    Doors, DoorWayInTest,
    ::testing::Values(Arrival{"ForwardDoorWalkingRight", DirectionEnum::Forwards, 1, 8, false},
                      Arrival{"ForwardDoorRunningRight", DirectionEnum::Forwards, 1, 16, false},
                      Arrival{"BackwardDoorRunningLeft", DirectionEnum::Backwards, -1, 16, false},
                      Arrival{"ForwardDoorWalkingBackRight", DirectionEnum::Forwards, 1, 8, true},
                      Arrival{"ForwardDoorRunningBackRight", DirectionEnum::Forwards, 1, 16, true},
                      Arrival{"ForwardDoorRunningBackLeft", DirectionEnum::Forwards, -1, 16, true},
                      Arrival{"BackwardDoorWalkingBackLeft", DirectionEnum::Backwards, -1, 8, true},
                      Arrival{"BackwardDoorRunningBackLeft", DirectionEnum::Backwards, -1, 16, true},
                      Arrival{"BackwardDoorRunningBackRight", DirectionEnum::Backwards, 1, 16, true}),
    [](const ::testing::TestParamInfo<Arrival>& info) { return info.param.name; });

}  // namespace
