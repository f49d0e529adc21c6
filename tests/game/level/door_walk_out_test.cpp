// Players arriving at a door of a real World 1 scene walk out through its front, whichever
// side of x = 0 the door stands on: a backward door (turned, dirx -1) sends them right, a
// forward door left. The doors here stand on the side of x = 0 a level would not put them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/run/global_variables.h"
#include "player/character_behavior.h"
#include "support/inline_level.h"
#include "support/inline_play.h"

using namespace game;
using testing_support::CellX;
using testing_support::Grid;

namespace {

constexpr int ForwardDoorColumn = 5, BackwardDoorColumn = 18;  // x -21 and x 5

struct WalkOutCase {
    const char* name;
    DirectionEnum lastMove;  // forwards: the players arrive at the backward door
    int doorColumn;
    float side;  // +1: out to the right
};

void PrintTo(const WalkOutCase& c, std::ostream* os) { *os << c.name; }

class DoorWalkOutTest : public ::testing::TestWithParam<WalkOutCase> {};

TEST_P(DoorWalkOutTest, PlayersWalkOutThroughTheFrontOfTheirDoor) {
    const WalkOutCase& c = GetParam();
    testing_support::InlinePlay play;
    GlobalVariables::direction = c.lastMove;
    ASSERT_TRUE(play.Load("[Tiles]\nkey # frame=0\n" + Grid(24, {{30, std::string(24, '#')}, {31, std::string(24, '#')}}) +
                          "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n" +
                          Grid(24, {{29, ".....>............<....."}})));
    const float away = (play.one->GetTransform().Position().x - CellX(c.doorColumn)) * c.side;
    EXPECT_GT(away, 1.0f) << "out of the door's front";
    EXPECT_EQ(play.one->IsFacingRight(), c.side > 0);
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorWalkOutTest,
                         ::testing::Values(WalkOutCase{"BackwardDoorRightOfZero", DirectionEnum::Forwards, BackwardDoorColumn, 1},
                                           WalkOutCase{"ForwardDoorLeftOfZero", DirectionEnum::Backwards, ForwardDoorColumn, -1}),
                         [](const ::testing::TestParamInfo<WalkOutCase>& info) { return info.param.name; });

}  // namespace
