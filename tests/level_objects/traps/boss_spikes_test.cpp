// The spikes bosses raise, on their real templates: the popup spike's rise of 1.5 and its
// sink 0.75 s later, its glide that never overshoots, and the energy spike that hurts only
// for 0.375 s on its cue.
#include <gtest/gtest.h>

#include "level_objects/traps/energy_spike.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/traps/popup_spike.h"
#include "platform/anim/animator.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Uses the full game content, since the spikes come from their real templates. Each maker runs one
// frame after placing its spike so that its start code has run; Popup is a routine, so a test
// hands it to StartRoutine and lets time pass with Run.
class BossSpikesTest : public ::testing::Test {
protected:
    void SetUp() override { engine = MakeEngine(); }

    PopupSpike& Popup() {
        Object* o = engine->Instantiate("Obstacles/PopupSpikes", {3, -16.5f, 11});
        Step(*engine);
        return *o->GetComponent<PopupSpike>();
    }
    EnergySpike& Energy() {
        Object* o = engine->Instantiate("Obstacles/EnergySpike", {1, 2, 0});
        Step(*engine);
        return *o->GetComponent<EnergySpike>();
    }
    // Half a frame is added because the cast cuts off the fraction, and a product a hair below a
    // whole number would lose a frame.
    void Run(float seconds) { Step(*engine, static_cast<int>(seconds * 60 + 0.5f)); }

    std::unique_ptr<Engine> engine;
};

TEST_F(BossSpikesTest, PopupSpikeRisesAfterItsDelayAndSinksBackThreeQuartersOfASecondLater) {
    PopupSpike& spike = Popup();
    const Vec3 rest{3, -16.5f, 11};
    EXPECT_EQ(spike.orgPos, rest);
    spike.StartRoutine(spike.Popup(0.5f));
    Run(0.45f);
    EXPECT_EQ(spike.GetTransform().Position(), rest);
    Run(0.1f);
    EXPECT_FLOAT_EQ(spike.targetPos.y, rest.y + 1.5f);
    Run(0.6f);
    // The glide covers about 5/60 of what is left in each frame, so after some 39 frames roughly
    // 0.05 of the 1.5 remains.
    EXPECT_NEAR(spike.GetTransform().Position().y, rest.y + 1.5f, 0.1f);
    EXPECT_EQ(spike.GetTransform().Position().x, rest.x);
    Run(0.2f);
    // 1.35 s have passed, beyond the 0.5 s delay plus 0.75 s up, so the target is already back at
    // rest.
    EXPECT_EQ(spike.targetPos, rest);
    Run(2);
    EXPECT_NEAR(spike.GetTransform().Position().y, rest.y, 0.01f);
}

TEST_F(BossSpikesTest, PopupWhileUpAimsAboveWhereTheSpikeIsAndStillReturnsToRest) {
    PopupSpike& spike = Popup();
    spike.StartRoutine(spike.Popup(0));
    Run(0.3f);
    const float partway = spike.GetTransform().Position().y;
    spike.StartRoutine(spike.Popup(0));
    Step(*engine);
    // The new target is measured from the current height, not from rest. The spike still moves for
    // a frame after partway is read, hence the tolerance.
    EXPECT_NEAR(spike.targetPos.y, partway + 1.5f, 0.1f);
    Run(3);
    EXPECT_NEAR(spike.GetTransform().Position().y, -16.5f, 0.01f);
}

TEST_F(BossSpikesTest, PopupSpikeGlideLandsOnItsTargetInALongFrame) {
    PopupSpike& spike = Popup();
    spike.targetPos = spike.orgPos + Vec3{0, 1.5f, 0};
    engine->Frame(0.3f);  // 5 x 0.3 would carry it half again past its target
    // The step is limited to the whole remaining distance, so the landing is exact and needs no
    // tolerance.
    EXPECT_EQ(spike.GetTransform().Position(), spike.targetPos);
}

TEST_F(BossSpikesTest, EnergySpikeIdlesSafeAndHurtsForItsMomentOnCue) {
    EnergySpike& spike = Energy();
    Object& o = spike.GetObject();
    auto* damage = o.GetComponent<GiveDamageToPlayer>();
    auto* animator = o.GetComponent<Animator>();
    EXPECT_EQ(o.Layer(), Layers::Safe);
    EXPECT_FALSE(damage->HurtsPlayer);

    spike.StartRoutine(spike.Popup(0.25f));
    Run(0.2f);
    EXPECT_EQ(o.Layer(), Layers::Safe);
    Run(0.1f);
    EXPECT_EQ(o.Layer(), Layers::Foreground);
    EXPECT_TRUE(damage->HurtsPlayer);
    EXPECT_TRUE(animator->GetBool("Pop"));
    // This brings the time to 0.6 s, just short of the end at 0.25 + 0.375 = 0.625 s; the next 0.1
    // s passes it.
    Run(0.3f);
    EXPECT_EQ(o.Layer(), Layers::Foreground);
    Run(0.1f);
    EXPECT_EQ(o.Layer(), Layers::Safe);
    EXPECT_FALSE(animator->GetBool("Pop"));
    EXPECT_TRUE(damage->HurtsPlayer) << "the layer alone makes it safe again";
}

TEST_F(BossSpikesTest, OverlappingEnergyPopsEndWhenTheEarlierOneDoes) {
    EnergySpike& spike = Energy();
    spike.StartRoutine(spike.Popup(0));
    Run(0.2f);
    spike.StartRoutine(spike.Popup(0));
    // At 0.45 s the first pop, over at 0.375 s, has restored the layer, although the second alone
    // would last until 0.575 s.
    Run(0.25f);
    EXPECT_EQ(spike.GetObject().Layer(), Layers::Safe);
}

}  // namespace
