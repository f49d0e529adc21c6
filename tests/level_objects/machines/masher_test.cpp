// The masher on its own stage: its default cycle in each form (two jaws, one jaw, upright
// and sideways), when its jaws hurt, and a sheet too short for its lights.
#include <gtest/gtest.h>

#include <map>

#include "enemies/control/ai_react.h"
#include "level_objects/machines/masher.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

struct MasherForm {
    const char* name;
    float rotation;
    float scaleY;
    bool twoJaws;
    Vec2 topClosing;  // the way the (remaining) top jaw closes
};

void PrintTo(const MasherForm& form, std::ostream* os) { *os << form.name; }

class MasherTest : public ::testing::Test {
protected:
    // Placed beside player one, whose sensor circle finds it at once unless moved away.
    Masher& Place(float rotation = 0, float scaleY = 1, Vec2 at = {0, 0.5f}) {
        // Scale and rotation are set before the first Step, because the masher settles which jaw
        // is its top one during that step.
        Object& o = arena.Place("Obstacles/Masher", at);
        o.GetTransform().SetLocalScale({1, scaleY, 1});
        o.GetTransform().SetLocalEulerZ(rotation);
        return *o.GetComponent<Masher>();
    }
    void PlayerAway() { arena.one->GetTransform().SetPosition({60, 0, 0}); }

    LevelObjectArena arena;
};

class MasherFormTest : public MasherTest, public ::testing::WithParamInterface<MasherForm> {};

TEST_P(MasherFormTest, RunsTheDefaultCycle) {
    const MasherForm& form = GetParam();
    // Moved off before the masher exists, so the first Step fixes the rest and end positions
    // without a cycle starting.
    PlayerAway();
    Masher& m = Place(form.rotation, form.scaleY);
    Step(*arena.engine);
    ASSERT_NE(m.top.Get(), nullptr);
    EXPECT_EQ(m.bottom.Get() != nullptr, form.twoJaws);
    const Vec3 rest = m.top->GetTransform().Position();
    // 1.75 is the jaw's travel along topClosing: upright, that is 1.75 down in y and 0 in x;
    // sideways, it is all in x.
    EXPECT_NEAR(m.maxTopPos.x - rest.x, form.topClosing.x * 1.75f, 1e-5f);
    EXPECT_NEAR(m.maxTopPos.y - rest.y, form.topClosing.y * 1.75f, 1e-5f);
    EXPECT_EQ(m.topDamage->DamageToGive, 0) << "harmless at rest";

    std::map<std::string, int> at;
    // Keeps only the first frame at which each phase is seen. The calls below depend on their
    // order: "disarmed" and "open" need "opening" to be recorded, and "rest" needs "open".
    auto mark = [&](const std::string& what, bool now, int frame) {
        if (now && !at.count(what)) at[what] = frame;
    };
    int slams = 0;
    bool wasHolding = false;
    for (int frame = 0; frame < 600; ++frame) {
        // The player stands by the masher for the steps of frames 0 and 1 only, which is enough to
        // set it off, and is gone long before the cycle could start over.
        if (frame == 0) arena.one->GetTransform().SetPosition({0, 0, 0});
        if (frame == 2) PlayerAway();  // one cycle only
        Step(*arena.engine);
        mark("booting", m.booting, frame);
        mark("closing", m.closing, frame);
        mark("armed", m.topDamage->DamageToGive == 5, frame);
        mark("slam", m.holding && !wasHolding, frame);
        // Counts the frames where holding turns true. The single slam expected at the end
        // therefore also requires holding to stay true from the slam through the opening and the
        // last pause.
        slams += m.holding && !wasHolding;
        wasHolding = m.holding;
        mark("opening", m.opening, frame);
        mark("disarmed", at.count("opening") && m.topDamage->DamageToGive == 0, frame);
        mark("open", at.count("opening") && !m.opening, frame);
        mark("rest", at.count("open") && !m.holding, frame);
    }
    // Times run at 60 frames a second: 0.5 s gives 30, 1.75 s gives 105 plus one frame, 1 s gives
    // 60 and 2 s gives 120. The damage comes at 31, one frame past its 0.5 s.
    const int boot = at["booting"];
    EXPECT_EQ(at["closing"] - boot, 30) << "boot 0.5 s";
    EXPECT_EQ(at["armed"] - at["closing"], 31) << "the damage 0.5 s after the jaw starts moving";
    EXPECT_NEAR(at["slam"] - at["closing"], 106, 1) << "closing 1.75 s";
    EXPECT_EQ(at["opening"] - at["slam"], 60) << "hold 1 s";
    EXPECT_EQ(at["disarmed"] - at["opening"], 1) << "the first opening step";
    EXPECT_NEAR(at["open"] - at["opening"], 106, 1) << "opening 1.75 s";
    EXPECT_EQ(at["rest"] - at["open"], 120) << "hold 2 s more";
    EXPECT_EQ(slams, 1);
    const Vec3 back = m.top->GetTransform().Position();
    // Compared exactly, not nearly: the jaw has to land on its rest position, leaving no error to
    // add up over many cycles.
    EXPECT_EQ(back.x, rest.x);
    EXPECT_EQ(back.y, rest.y);
}

INSTANTIATE_TEST_SUITE_P(Forms, MasherFormTest,
                         ::testing::Values(MasherForm{"TwoJawsUpright", 0, 1, true, {0, -1}},
                                           MasherForm{"OneJawFlipped", 0, -1, false, {0, -1}},
                                           MasherForm{"TwoJawsSideways", 90, 1, true, {-1, 0}},
                                           MasherForm{"OneJawSideways", 90, -1, false, {-1, 0}}),
                         [](const ::testing::TestParamInfo<MasherForm>& info) { return info.param.name; });

TEST_F(MasherTest, TwoJawsMeetAndSlamWhenTheBottomOneArrives) {
    Masher& m = Place();
    // One step beside the player is enough for the sensor; the cycle then runs on to the slam with
    // the player gone.
    Step(*arena.engine);
    PlayerAway();
    for (int i = 0; i < 200 && !m.holding; ++i) Step(*arena.engine);
    ASSERT_TRUE(m.holding);
    EXPECT_EQ(m.top->GetTransform().Position().y, m.maxTopPos.y);
    EXPECT_EQ(m.bottom->GetTransform().Position().y, m.maxBotPos.y);
    EXPECT_NEAR(m.maxTopPos.y - m.maxBotPos.y, 1, 1e-5f) << "the jaws' faces meet";
}

TEST_F(MasherTest, AFlippedMasherHidesItsUnusedJaw) {
    Object& o = arena.Place("Obstacles/Masher", {0, 0.5f});
    // Read before the first step, because that step hides this jaw and makes another one the top.
    Object* formerTop = o.GetComponent<Masher>()->top.Get();
    o.GetTransform().SetLocalScale({1, -1, 1});
    Step(*arena.engine);
    EXPECT_FALSE(formerTop->ActiveSelf());
    EXPECT_NE(o.GetComponent<Masher>()->top.Get(), formerTop);
}

TEST_F(MasherTest, JawsHurtOnlyWhileArmedUnlessTheyDamageWhileOpening) {
    for (bool whileOpening : {false, true}) {
        // A fresh stage for each round, so the second masher cannot inherit anything from the
        // first. The flag is set before the masher's first step.
        LevelObjectArena stage;
        Object& o = stage.Place("Obstacles/Masher", {0, 0.5f});
        Masher& m = *o.GetComponent<Masher>();
        m.DamagesWhileOpening = whileOpening;
        Step(*stage.engine);
        stage.one->GetTransform().SetPosition({60, 0, 0});
        // A cycle takes about 422 frames, so 500 reach the rest after it. Normally the first
        // opening step takes the damage back to 0; with the flag it stays at 5.
        Step(*stage.engine, 500);  // one whole cycle
        EXPECT_EQ(m.topDamage->DamageToGive, whileOpening ? 5 : 0) << "at rest after a cycle, whileOpening " << whileOpening;
        EXPECT_EQ(m.bottomDamage->DamageToGive, whileOpening ? 5 : 0);
    }
}

TEST_F(MasherTest, AlwaysDamagesKeepsTheAuthoredDamage) {
    // Out of the player's reach, so no cycle touches the damage. The 3 set below is neither the 0
    // of a jaw at rest nor the 5 of an armed one, so either rewrite would show.
    Object& o = arena.Place("Obstacles/Masher", {30, 0.5f});
    Masher& m = *o.GetComponent<Masher>();
    m.AlwaysDamages = true;
    m.topDamage->DamageToGive = 3;
    Step(*arena.engine, 2);
    EXPECT_EQ(m.topDamage->DamageToGive, 3);
}

TEST_F(MasherTest, ArmedJawsHurtThePlayerUnderThem) {
    Masher& m = Place(0, -1, {0, 0.5f});
    arena.one->Health = 10;
    Step(*arena.engine);
    const int health = arena.one->Health;
    for (int i = 0; i < 200 && !m.holding; ++i) Step(*arena.engine);
    EXPECT_LT(arena.one->Health, health);
}

TEST_F(MasherTest, LightsFollowThePhases) {
    Masher& m = Place();
    auto light = [&] { return m.TopLight->GetSprite(); };
    Step(*arena.engine);
    ASSERT_GT(m.details.size(), 86u);
    EXPECT_EQ(light(), m.details[Masher::BootingLight]);
    Step(*arena.engine, 32);
    EXPECT_EQ(light(), m.details[Masher::ClosingLight]);
    EXPECT_EQ(m.BottomLight->GetSprite(), m.details[Masher::ClosingLight]);
}

TEST_F(MasherTest, ASheetShorterThanItsLightsIsSkippedWithALogLine) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->Name = "small_details";
    sheet->Sprites.resize(50);
    // Registered before the masher is placed, so it meets the short sheet from its start; the
    // recorder is attached before that too, so the log line is caught whenever it comes.
    SpriteSheets::Of(*arena.engine).Register("small_details", sheet);
    TraceRecorder trace(*arena.engine);
    Masher& m = Place();
    SpritePtr before = m.TopLight->GetSprite();
    // Past the 30-frame boot, so both the booting and the closing light have been due.
    Step(*arena.engine, 40);
    EXPECT_TRUE(m.closing) << "it mashes all the same";
    EXPECT_EQ(m.TopLight->GetSprite(), before);
    EXPECT_NE(trace.Text().find("sprite sheet small_details has 50 sprites"), std::string::npos);
}

TEST_F(MasherTest, AMasherThatIsNotSwitchableIgnoresTheNetwork) {
    Masher& m = Place();
    m.IsSwitchable = false;
    m.StartRoutine(m.Open(0));
    m.StartRoutine(m.InstantOpen(0));
    Step(*arena.engine, 2);
    EXPECT_TRUE(m.switchedOn);
    EXPECT_TRUE(m.booting);
    EXPECT_TRUE(m.GetComponent<AIReact>()->Enabled());
}

TEST_F(MasherTest, AnInstantSwitchOffLeavesItAtRestWithItsSensorOff) {
    Masher& m = Place(0, 1, {30, 0.5f});
    m.StartRoutine(m.InstantOpen(0.1f));
    // 0.1 s is 6 frames, so the switch-off is done after 8. The masher is then moved next to the
    // player, where a working sensor would boot it.
    Step(*arena.engine, 8);
    EXPECT_FALSE(m.switchedOn);
    EXPECT_FALSE(m.GetComponent<AIReact>()->Enabled());
    m.GetTransform().SetPosition({0, 0.5f, 7});
    Step(*arena.engine, 200);
    EXPECT_FALSE(m.booting);
    EXPECT_FALSE(m.closing);
}

}  // namespace
