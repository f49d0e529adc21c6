// Electro-coils on their own stage: which turns emit, the partner found along the line and
// the arcs laid every 2 units between them, and the firing cycle while a player is near.
#include <gtest/gtest.h>

#include "level_objects/traps/electro_coil.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;

namespace {

class ElectroCoilTest : public ::testing::Test {
protected:
    ElectroCoil& Place(Vec2 at, float rotation) {
        Object& o = arena.Place("Obstacles/ElectroCoil", at);
        o.GetTransform().SetLocalEulerZ(rotation);
        return *o.GetComponent<ElectroCoil>();
    }
    // Far to the left of the coils, so no player is near and no firing cycle starts while a test
    // checks the layout.
    void PlayerAway() { arena.one->GetTransform().SetPosition({-100, 0, 0}); }

    LevelObjectArena arena;
};

struct ArcCase {
    const char* name;
    float emitterRotation;
    Vec2 partnerOffset;  // from the emitter
    // Compared with failsafe after the scan. Arcs stand at 2, 4, 6 and so on, short of the
    // partner: a gap of 4 gives 1 arc, a gap of 6 gives 2, and a gap of 16 is still held to 5.
    int arcs;
    // False means that no partner is found, which differs from a partner that is found but gets no
    // arc.
    bool partnered = true;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ElectroCoilArcTest : public ElectroCoilTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ElectroCoilArcTest, LaysAnArcEveryTwoUnitsToShortOfThePartner) {
    const ArcCase& c = GetParam();
    PlayerAway();
    const Vec2 at{0, 10};
    ElectroCoil& emitter = Place(at, c.emitterRotation);
    // The half turn puts the partner at 270 or 360 degrees, neither of them an emitting angle, so
    // one coil of the pair lays the arcs.
    ElectroCoil& partner = Place(at + c.partnerOffset, c.emitterRotation + 180);
    // Boot and scan take about 60 steps at 60 a second: 58 steps end just before the partner is
    // found, and the 4 that follow end just after.
    Step(*arena.engine, 58);
    EXPECT_EQ(emitter.Partner(), nullptr) << "booting 0.5 s, scanning 0.5 s later";
    Step(*arena.engine, 4);
    EXPECT_TRUE(emitter.IsEmitter());
    EXPECT_FALSE(partner.IsEmitter());
    EXPECT_EQ(emitter.Partner(), c.partnered ? &partner : nullptr);
    // Fatal on a mismatch, because the loop below asks for Arc(i) up to this count.
    ASSERT_EQ(emitter.failsafe, c.arcs);
    const Vec2 direction = c.emitterRotation == 90 ? Vec2{1, 0} : Vec2{0, 1};
    for (int i = 0; i < c.arcs; ++i) {
        Object* arc = emitter.Arc(i);
        ASSERT_NE(arc, nullptr);
        EXPECT_FALSE(arc->ActiveSelf()) << "laid out hidden";
        const Vec2 p = arc->GetTransform().Position().xy();
        EXPECT_NEAR(p.x, at.x + direction.x * 2.0f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(p.y, at.y + direction.y * 2.0f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(arc->GetTransform().EulerZ(), std::fmod(c.emitterRotation + 90, 360.0f), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, ElectroCoilArcTest,
    ::testing::Values(ArcCase{"RightBelowFour", 90, {3, 0}, 0}, ArcCase{"RightFour", 90, {4, 0}, 1},
                      ArcCase{"RightSix", 90, {6, 0}, 2}, ArcCase{"RightTwelve", 90, {12, 0}, 5},
                      ArcCase{"RightSixteenStillFive", 90, {16, 0}, 5}, ArcCase{"UpSix", 180, {0, 6}, 2},
                      ArcCase{"UpTwelve", 180, {0, 12}, 5},
                      ArcCase{"PartnerSlightlyLowerNone", 90, {6, -0.2f}, 0},
                      ArcCase{"PartnerSlightlyHigherOnTheLine", 90, {6, 0.2f}, 2},
                      ArcCase{"PartnerPastTwentyNeverFound", 90, {22, 0}, 0, false}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

TEST_F(ElectroCoilTest, OnlyCoilsTurnedNinetyOrHalfATurnEmit) {
    PlayerAway();
    for (float rotation : {0.0f, 45.0f, 270.0f}) {
        // The angle doubles as the x position, which keeps the coils at least 45 units apart, too
        // far to find one another as partners.
        ElectroCoil& coil = Place({rotation, 10}, rotation);
        Step(*arena.engine, 70);
        EXPECT_FALSE(coil.IsEmitter()) << rotation;
    }
}

TEST_F(ElectroCoilTest, FiresWhileAPlayerIsNearEvenThePartnerAlone) {
    PlayerAway();
    ElectroCoil& emitter = Place({-10, 1}, 90);
    ElectroCoil& partner = Place({-4, 1}, 270);
    Step(*arena.engine, 70);
    ASSERT_EQ(emitter.failsafe, 2);
    arena.one->GetTransform().SetPosition({-1, 0, 0});  // near the partner only
    int active = -1, tips = -1, arcs = -1, off = -1;
    // One cycle takes about 180 + 40 + 120 = 340 steps, so the remaining steps would show a second
    // cycle if one started.
    for (int frame = 0; frame < 600; ++frame) {
        Step(*arena.engine);
        if (frame == 1) PlayerAway();  // a single cycle
        if (active < 0 && emitter.Active()) active = frame;
        if (tips < 0 && emitter.TipShown() && partner.TipShown()) tips = frame;
        if (arcs < 0 && emitter.Arc(0)->ActiveSelf() && emitter.Arc(1)->ActiveSelf()) arcs = frame;
        // The arcs are hidden before they fire as well, so the switch-off counts once they have
        // been seen on. Without that condition it would be recorded at frame 0.
        if (arcs >= 0 && off < 0 && !emitter.Arc(0)->ActiveSelf()) off = frame;
    }
    EXPECT_LE(active, 1) << "at the sighting";
    EXPECT_NEAR(tips - active, 180, 1) << "FireRate 3 s";
    EXPECT_NEAR(arcs - tips, 40, 1) << "charge 0.667 s";
    EXPECT_NEAR(off - arcs, 120, 1) << "arcs 2 s";
    EXPECT_FALSE(emitter.TipShown() || partner.TipShown());
    EXPECT_FALSE(emitter.Active()) << "no player near, no next cycle";
}

TEST_F(ElectroCoilTest, ArcsHurtWhatTouchesThem) {
    ElectroCoil& emitter = Place({-3, 0}, 90);
    Place({3, 0}, 270);  // one arc, at the player's place
    arena.one->Health = 5;
    // Boot and scan fit in the first 70 steps, the wait for the tips takes 180 and the charge 40.
    // That leaves a few steps with the arcs on, well inside their 120.
    Step(*arena.engine, 70 + 180 + 45);
    ASSERT_TRUE(emitter.Arc(0) && emitter.Arc(0)->ActiveSelf());
    EXPECT_LT(arena.one->Health, 5);
}

}  // namespace
