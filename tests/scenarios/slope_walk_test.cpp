// The slopes of the tile art carry the character controller: a box that holds right walks up
// a hill built from World 1's slope tiles, over its top and down the far side to the floor,
// never stopped and never leaving the ground (so its pose and its jumps never flicker), for
// the 45° pair and the gentle 22.5° pairs, at the players' walking and running speeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/controller_arena.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/tilemap.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr int Fill = 0, Surface = 1;
constexpr int HillFoot = 4;    // first cell of the rise
constexpr int HillHeight = 3;  // cells
constexpr int PlateauWidth = 3;

struct SlopeCase {
    const char* name;
    std::vector<int> rising;   // tiles of one cell of rise, left to right
    std::vector<int> falling;  // tiles of one cell of fall, left to right
    float speed;               // units per second
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

// A floor with a hill on it: `rising` climbs HillHeight cells, a plateau, `falling` comes down.
// The floor's top is y = 0; the hill's top is y = 2 × HillHeight. Returns the x where the
// far foot of the hill meets the floor.
float BuildHill(Engine& engine, const SlopeCase& c) {
    Object& o = engine.CreateObject("Tiles");
    o.SetLayer(Layers::Platforms);
    o.SetStatic(true);
    auto& map = o.AddComponent<Tilemap>();
    auto tile = [&](int frame) { return SpriteSheets::Of(engine).Sprite("Tiles/world_1", frame); };
    int x = HillFoot;
    auto column = [&](int height, int top) {  // `height` cells of fill under the top tile at row `height`
        for (int y = 0; y < height; ++y) map.SetTile({x, y}, tile(Fill));
        if (top >= 0) map.SetTile({x, height}, tile(top));
        ++x;
    };
    for (int h = 0; h < HillHeight; ++h)
        for (int t : c.rising) column(h, t);
    for (int i = 0; i < PlateauWidth; ++i) column(HillHeight - 1, Surface);
    for (int h = HillHeight - 1; h >= 0; --h)
        for (int t : c.falling) column(h, t);
    const int farFoot = x;
    for (int fx = -6; fx < farFoot + 10; ++fx) map.SetTile({fx, -1}, tile(Surface));
    o.AddComponent<TilemapCollider2D>();
    return float(farFoot) * map.CellSize;
}

class SlopeWalkTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeWalkTest, HoldingRightClimbsTheHillAndWalksDownItsFarSide) {
    auto engine = MakeEngine();
    const float farFoot = BuildHill(*engine, GetParam());
    const float top = 2.0f * HillHeight;
    BriskController& box = SpawnArenaBox(*engine, {2, 1.1f});
    Step(*engine, 10);
    ASSERT_TRUE(box.State.IsGrounded());
    box.GetComponent<ArenaPilot>()->MoveSpeed = GetParam().speed;
    box.GetComponent<ArenaPilot>()->SetInput(1);

    auto bottom = [&] { return box.GetTransform().Position().y - 1; };  // the box is 2 tall
    float highest = bottom();
    int frames = 0;
    while (box.GetTransform().Position().x < float(HillFoot) * 2 + 2 && frames < 600) {  // onto the slope
        Step(*engine);
        ++frames;
    }
    const float riseEnd = float(HillFoot) * 2 + 2.0f * HillHeight * float(GetParam().rising.size());
    bool climbedOnTheGround = true;
    float leftTheGroundAt = 0;
    float x = box.GetTransform().Position().x;
    while (x < farFoot + 4 && frames < 1200) {
        Step(*engine);
        ++frames;
        const float now = box.GetTransform().Position().x;
        ASSERT_GT(now, x - 1e-3f) << "stopped at x " << now << " after " << frames << " frames";
        x = now;
        highest = std::max(highest, bottom());
        if (x < riseEnd - 0.5f) climbedOnTheGround = climbedOnTheGround && box.State.IsGrounded();
        if (!box.State.IsGrounded() && leftTheGroundAt == 0) leftTheGroundAt = x;
    }
    EXPECT_GE(x, farFoot + 4) << "never got past the hill";
    EXPECT_NEAR(highest, top, 0.1f) << "never reached the top";
    EXPECT_TRUE(climbedOnTheGround) << "the way up is a slope, not steps to jump";
    EXPECT_EQ(leftTheGroundAt, 0) << "left the ground at x " << leftTheGroundAt;
    EXPECT_NEAR(bottom(), 0, 0.05f);
    EXPECT_TRUE(box.State.IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeWalkTest,
                         ::testing::Values(SlopeCase{"Steep45Walking", {2}, {3}, 8}, SlopeCase{"Steep45Running", {2}, {3}, 16},
                                           SlopeCase{"Gentle22Walking", {6, 7}, {8, 9}, 8},
                                           SlopeCase{"Gentle22Running", {6, 7}, {8, 9}, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
