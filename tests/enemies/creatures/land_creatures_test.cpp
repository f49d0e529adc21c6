// The land creatures on their test ground (creature_level.h): the guard's looks and how it
// follows a player off its ledge; the alarm bot's flight; the selenite's shield while it and
// player one face each other; the wheel's charge and its turn; the lunar's hints, its secret
// line once a hidden area finds it, and its presence check; the fireball's leap with one
// splash per fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "creature_level.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "enemies/creatures/alarm_bot.h"
#include "enemies/creatures/fireball.h"
#include "enemies/creatures/guard.h"
#include "enemies/creatures/lunar.h"
#include "enemies/creatures/shield_selenite.h"
#include "enemies/creatures/wheel.h"
#include "game/chat/ai_say_things.h"
#include "level_objects/volumes/hidden_area.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"
#include "platform/ui/speech_bubble.h"
#include "player/character_behavior.h"

using namespace platform;
using namespace game;
using namespace creature_level;

namespace {

float X(const Component& c) { return c.GetTransform().Position().x; }
float Y(const Component& c) { return c.GetTransform().Position().y; }

// scaleX has to be 1 or -1. It gives the sign while the size comes from the present scale, so a
// scale of -1 with scaleX 1 becomes 1, and calling it twice does not flip the player back.
void FacePlayer(CreatureLevel& level, float scaleX) {
    Transform& t = level.PlayerOne()->GetTransform();
    const Vec3 s = t.LocalScale();
    t.SetLocalScale({scaleX * std::abs(s.x), s.y, s.z});
}

// --- the guard --------------------------------------------------------------------------

TEST(GuardTest, EachGuardWearsOneOfThreeLooks) {
    // A look is one of three animator layers at full weight. Counting them catches a guard with no
    // look as well as one with two on top of each other.
    CreatureLevel level;
    std::set<int> looks;
    for (int i = 0; i < 12; ++i) {
        Guard& guard = level.SpawnAs<Guard>("Creatures/Guard", {4.0f + i, StandY});
        level.Step();
        const Animator& animator = *guard.GetComponent<Animator>();
        int shown = -1, on = 0;
        for (int layer = 0; layer < 3; ++layer)
            if (animator.GetLayerWeight(layer) == 1) {
                shown = layer;
                ++on;
            }
        EXPECT_EQ(on, 1) << "guard " << i;
        looks.insert(shown);
    }
    // Were the three looks equally likely, twelve guards would all match about once in 177147 runs
    // (3 to the 11th), so asking for two different looks is hardly ever wrong by chance.
    EXPECT_GE(looks.size(), 2u) << "drawn at random";
}

// The same walk with and without SpeedUpToAttack; reactingSpeed is what the guard must walk at
// while it senses the player.
struct AttackCase {
    const char* name;
    bool speedUp;
    float reactingSpeed;
};
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.name; }

class GuardAttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(GuardAttackTest, ASensingGuardStopsAvoidingLedgesAndMaySpeedUp) {
    CreatureLevel level;
    // The player has to be gone before the guard is spawned, or the resting values checked first
    // might already be those of a reacting guard.
    level.SendPlayerAway();
    Guard& guard = level.SpawnAs<Guard>("Creatures/Guard", {20, StandY});
    guard.SpeedUpToAttack = GetParam().speedUp;
    AISimpleWalk& walk = *guard.GetComponent<AISimpleWalk>();
    level.Step(2);
    EXPECT_TRUE(walk.AvoidFalling);
    EXPECT_FLOAT_EQ(walk.Speed, 2);
    level.PlacePlayer({X(guard) - 2, StandY});
    level.Step(2);
    // If the guard senses nothing, the checks after it say nothing about the reaction, so the test
    // ends here.
    ASSERT_TRUE(guard.GetComponent<AIReact>()->Reacting);
    EXPECT_FALSE(walk.AvoidFalling);
    EXPECT_FLOAT_EQ(walk.Speed, GetParam().reactingSpeed);
    // Both changes have to be undone when the player is gone: the speed goes 2, 3, 2 in the first
    // case, and ledges are avoided again.
    level.SendPlayerAway();
    level.Step(2);
    EXPECT_TRUE(walk.AvoidFalling);
    EXPECT_FLOAT_EQ(walk.Speed, 2);
}

INSTANTIATE_TEST_SUITE_P(Guards, GuardAttackTest,
                         ::testing::Values(AttackCase{"SpeedsUp", true, 3}, AttackCase{"KeepsItsSpeed", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GuardTest, ItFollowsASensedPlayerOffItsLedgeAndOtherwiseTurnsAtItsEnds) {
    CreatureLevel level;
    level.SendPlayerAway();
    Guard& guard = level.SpawnAs<Guard>("Creatures/Guard", {LedgeLeft + 3, LedgeTop + 0.9f});
    float lowest = 100;
    // Eight seconds of walking with nobody to sense. The lowest height over all frames is kept,
    // since a look at the end alone could miss a fall.
    for (int i = 0; i < 60 * 8; ++i) {
        level.Step();
        lowest = std::min(lowest, Y(guard));
    }
    EXPECT_GT(lowest, LedgeTop) << "it kept to its ledge";
    // Player one waits below the ledge's right end.
    level.PlacePlayer({LedgeRight + 1.5f, StandY});
    // Ends as soon as the guard is a full unit under the ledge's top, and after ten seconds at the
    // latest, so a guard that stays up fails the test and does not hang it.
    for (int i = 0; i < 60 * 10 && Y(guard) > LedgeTop - 1; ++i) level.Step();
    EXPECT_LT(Y(guard), LedgeTop - 1) << "it walked off after the player";
}

// --- the alarm bot ----------------------------------------------------------------------

TEST(AlarmBotTest, WalkingTowardsThePlayerItTurnsAndRunsAndNeverSensesAgain) {
    CreatureLevel level;
    level.SendPlayerAway();
    AlarmBot& bot = level.SpawnAs<AlarmBot>("Creatures/AlarmBot", {20, StandY});
    AISimpleWalk& walk = *bot.GetComponent<AISimpleWalk>();
    // Half a second of walking settles its direction, which decides whether the player placed next
    // is ahead of it or behind.
    level.Run(0.5f);
    ASSERT_EQ(walk.Direction().x, -1) << "it sets off left";
    level.PlacePlayer({X(bot) - 3, StandY});
    level.Step(2);
    EXPECT_FLOAT_EQ(walk.Speed, 2.5f * 1.5f);
    EXPECT_EQ(walk.Direction().x, 1) << "it ran";
    // Turning away switches its sensing off, so the raised speed and the new direction stay when
    // the player is left behind.
    EXPECT_FALSE(bot.GetComponent<AIReact>()->Enabled());
    const float x = X(bot);
    level.Run(1);
    // One second at 3.75 covers 3.75 units; asking for more than 3 leaves a little room, yet its
    // normal 2.5 would not be enough.
    EXPECT_GT(X(bot), x + 3) << "away, at its panic speed";
}

TEST(AlarmBotTest, SensingThePlayerBehindItKeepsItsSpeedUpAndTurnsTheFirstTimeItComesBack) {
    CreatureLevel level;
    level.SendPlayerAway();
    AlarmBot& bot = level.SpawnAs<AlarmBot>("Creatures/AlarmBot", {20, StandY});
    AISimpleWalk& walk = *bot.GetComponent<AISimpleWalk>();
    level.Run(0.5f);
    // It walks left, so a player 3 to its right is behind it. The speed goes up, but there is no
    // turn, and so the sensing stays on for the second half of the test.
    level.PlacePlayer({X(bot) + 3, StandY});
    level.Step(2);
    EXPECT_FLOAT_EQ(walk.Speed, 3.75f);
    EXPECT_EQ(walk.Direction().x, -1) << "walking away already";
    EXPECT_TRUE(bot.GetComponent<AIReact>()->Enabled());
    // Turned round by hand towards the player, it runs the first step it senses it.
    walk.ChangeDirection("test");
    level.Step(2);
    // The turn by hand made the direction 1, towards the player, so -1 means that it has turned by
    // itself once more.
    EXPECT_EQ(walk.Direction().x, -1);
    EXPECT_FALSE(bot.GetComponent<AIReact>()->Enabled());
    // Sensing the player again does not raise the speed again: it stays 3.75 and does not become
    // 5.625.
    EXPECT_FLOAT_EQ(walk.Speed, 3.75f);
}

// --- the shielded selenite --------------------------------------------------------------

struct FacingCase {
    const char* name;
    float playerSide;   // +1: player one stands right of it
    float playerScale;  // +1: player one faces right
    // A positive scale faces right here too, so it faces the player when this sign equals
    // playerSide.
    float seleniteScale;
    bool shields;
};
void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }

class SeleniteTest : public ::testing::TestWithParam<FacingCase> {};

// Both have to look at each other: the selenite's scale has the sign of playerSide and the
// player's scale the opposite one. With the player on the left (-1) facing right (1), a selenite
// at 1 shows its back and does not shield, while one at -1 does.
TEST_P(SeleniteTest, ItShieldsExactlyWhileItAndPlayerOneFaceEachOther) {
    const FacingCase& c = GetParam();
    CreatureLevel level;
    level.SendPlayerAway();
    ShieldSelenite& selenite = level.SpawnAs<ShieldSelenite>("Creatures/ShieldSelenite", {20, StandY});
    Transform& t = selenite.GetTransform();
    t.SetLocalScale({c.seleniteScale, 1, 1});
    // It walks for half a second with no player about, so the shield seen afterwards comes from
    // the player's arrival and the one step after it.
    level.Run(0.5f);
    AISimpleWalk& walk = *selenite.GetComponent<AISimpleWalk>();
    Health& health = *selenite.GetComponent<Health>();
    level.PlacePlayer({X(selenite) + 4 * c.playerSide, StandY});
    FacePlayer(level, c.playerScale);
    level.Step();
    EXPECT_EQ(selenite.Shielding(), c.shields);
    // The shield works through the damage threshold: a hit of 1 is below 5 and takes nothing, but
    // it reaches the normal threshold of 1 and costs one point.
    EXPECT_EQ(health.MinDamageThreshold, c.shields ? 5 : 1);
    EXPECT_EQ(walk.Speed == 0, c.shields);
    // A small shot glances off the shield.
    const int before = health.CurrentHealth;
    health.TakeDamage(1, &level.PlayerOne()->GetObject(), false);
    EXPECT_EQ(health.CurrentHealth, c.shields ? before : before - 1);
    // The rest is about lowering the shield, so the cases that never raised it are done.
    if (!c.shields) return;
    // Turning away lowers it and it walks on.
    FacePlayer(level, -c.playerScale);
    level.Step();
    EXPECT_FALSE(selenite.Shielding());
    EXPECT_EQ(health.MinDamageThreshold, 1);
    EXPECT_GT(walk.Speed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Facings, SeleniteTest,
    ::testing::Values(FacingCase{"PlayerRightFacingIt", 1, -1, 1, true},
                      FacingCase{"PlayerLeftFacingIt", -1, 1, -1, true},
                      FacingCase{"PlayerRightFacingAway", 1, 1, 1, false},
                      FacingCase{"PlayerFacingItsBack", -1, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the wheel rider --------------------------------------------------------------------

TEST(WheelTest, ItChargesAtTwiceItsSpeedTowardsASensedPlayerAndSpinsItsWheel) {
    CreatureLevel level;
    level.SendPlayerAway();
    Wheel& wheel = level.SpawnAs<Wheel>("Creatures/WheelRider", {20, StandY + 0.3f});
    AISimpleWalk& walk = *wheel.GetComponent<AISimpleWalk>();
    // The normal speed and the spin are checked before a player is near, as the base for the
    // doubled speed below.
    level.Run(0.5f);
    EXPECT_FLOAT_EQ(walk.Speed, wheel.OrgSpeed);
    const float spun = wheel.WheelObject->GetTransform().LocalEulerZ();
    EXPECT_GT(spun, 0) << "rolling left turns it counter-clockwise";
    level.PlacePlayer({X(wheel) - 5, StandY});  // ahead of it
    level.Step(2);
    EXPECT_FLOAT_EQ(walk.Speed, 2 * wheel.OrgSpeed);
    // The player is as far away as before but on the other side, so the drop back to OrgSpeed
    // comes from the side and not from the distance.
    level.PlacePlayer({X(wheel) + 5, StandY});  // behind it
    level.Step(2);
    EXPECT_FLOAT_EQ(walk.Speed, wheel.OrgSpeed);
}

TEST(WheelTest, ATurnIsRememberedInItsAnimatorAndItsWheelBurstsOnceWhenItDies) {
    CreatureLevel level;
    level.SendPlayerAway();
    Wheel& wheel = level.SpawnAs<Wheel>("Creatures/WheelRider", {20, StandY + 0.3f});
    AISimpleWalk& walk = *wheel.GetComponent<AISimpleWalk>();
    level.Run(0.5f);
    ASSERT_EQ(wheel.oldDir, -1);
    walk.ChangeDirection("test");
    level.Step();
    EXPECT_EQ(wheel.oldDir, 1);
    // After the turn oldDir is 1 while the animator's value is -1. The two have opposite signs
    // here, so one can't stand in for the other.
    EXPECT_FLOAT_EQ(wheel.GetComponent<Animator>()->GetFloat("Direction"), -1);

    Health& health = *wheel.GetComponent<Health>();
    // A hit of 1 hurts the rider without killing it, so the flicker is seen on a living wheel; the
    // hit of 100 below is the deadly one.
    health.TakeDamage(1, &level.PlayerOne()->GetObject(), false);
    level.Step();
    EXPECT_TRUE(wheel.WheelObject->GetComponent<game::Flickers>()->Flickering) << "the wheel flashes too";
    auto& burst = *wheel.WheelObject->GetComponent<PixelBurst>();
    health.TakeDamage(100, &wheel.GetObject(), false);
    level.Step();
    EXPECT_TRUE(wheel.dead);
    EXPECT_TRUE(burst.IsPlaying());
    // Counted while the burst plays and again three frames later, since a dead rider that started
    // it anew would show up in the count.
    const int pixels = burst.PixelCount();
    level.Step(3);
    EXPECT_EQ(burst.PixelCount(), pixels) << "one burst only";
}

// --- the lunar --------------------------------------------------------------------------

std::vector<std::string> Said(Engine& engine, std::vector<std::string> heard) {
    // Bubbles are looked at each frame, so a text equal to the last one heard is taken for the
    // same bubble still showing: A, A, B, A becomes A, B, A. This counts well while one bubble
    // shows at a time; two with different texts would both be added again on every look.
    for (SpeechBubble* bubble : engine.FindObjectsOfType<SpeechBubble>())
        if (heard.empty() || heard.back() != bubble->Text) heard.push_back(bubble->Text);
    return heard;
}

// Plays the seconds at 60 frames each, so 10 means 600 looks. The list starts empty, and a bubble
// already showing at the start is heard as its first line.
std::vector<std::string> Listen(CreatureLevel& level, float seconds) {
    std::vector<std::string> heard;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        level.Step();
        heard = Said(level.engine(), heard);
    }
    return heard;
}

TEST(LunarTest, ItBobsBySomeCompanyAndIsGoneWithoutAny) {
    CreatureLevel level;
    level.SendPlayerAway();
    Lunar& kept = level.SpawnAs<Lunar>("Creatures/Lunar", {10, StandY + 1});
    // The two are 40 apart, so the company of the first is no company for the second.
    Lunar& alone = level.SpawnAs<Lunar>("Creatures/Lunar", {50, StandY + 6});
    level.engine().Destroy(*alone.GetObject().Children().front());  // its moon rock
    // A Ref turns false when its object is destroyed, so it can still be asked later; the plain
    // reference must not be used after that.
    Ref<Lunar> lonely = alone;
    float low = 100, high = -100;
    for (int i = 0; i < 120; ++i) {
        level.Step();
        low = std::min(low, Y(kept));
        high = std::max(high, Y(kept));
        // After the fifth step 5/60 s, about 0.083 s, have passed, which is just before the check
        // at 0.1 s.
        if (i == 4) {
            EXPECT_TRUE(lonely) << "still there before 0.1 s";
        }
    }
    EXPECT_FALSE(lonely) << "gone after 0.1 s with nothing on \"Projectiles\" near";
    EXPECT_NEAR(high - low, 0.4f, 0.05f) << "0.2 up and down";
    EXPECT_FLOAT_EQ(kept.FallSpeed, 0.75f);
}

TEST(LunarTest, APlayerNearHearsItsThreeHintsAndOnceTheSecretIsOutItsSecretLine) {
    CreatureLevel level;
    level.SendPlayerAway();
    Lunar& lunar = level.SpawnAs<Lunar>("Creatures/Lunar", {10, StandY + 1});
    level.Step(10);
    // The player is kept away for the first ten frames, so the hints are heard from the first one
    // on.
    level.PlacePlayer({12, StandY});
    const std::vector<std::string> hints = Listen(level, 10);
    const auto& lines = lunar.GetComponent<AISayThings>()->thingsToSay;
    // Has to stop the test when it fails, because the loop below reads three entries.
    ASSERT_EQ(hints.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hints[i], lines[i].thingToSay);

    // A hidden area close by is revealed: from the next hint on, only the secret line.
    Object& nook = level.engine().CreateObject("Nook");
    nook.GetTransform().SetPosition({4, StandY, 0});
    auto& box = nook.AddComponent<BoxCollider2D>();
    box.Size = {2, 3};
    box.IsTrigger = true;
    nook.AddComponent<HiddenArea>();
    // Player one has to step into the trigger to reveal the area, and then goes back to the lunar,
    // as the lines are heard from near it.
    level.PlacePlayer({4, StandY});
    level.Step(2);
    EXPECT_TRUE(lunar.SecretFound);
    level.PlacePlayer({12, StandY});
    const std::vector<std::string> secret = Listen(level, 8);
    // front() on an empty list is undefined, so silence has to end the test here.
    ASSERT_FALSE(secret.empty());
    // The fourth line is the secret one. It has to be the first thing heard after the discovery,
    // and the first hint must not come back later.
    EXPECT_EQ(secret.front(), lines[3].thingToSay);
    EXPECT_EQ(std::count(secret.begin(), secret.end(), lines[0].thingToSay), 0);
}

// The lunar is 46 from the hidden area. The area must still be triggered, or the unfound secret
// would prove nothing.
TEST(LunarTest, AHiddenAreaWithNoLunarNearOnlyFades) {
    CreatureLevel level;
    Lunar& far = level.SpawnAs<Lunar>("Creatures/Lunar", {50, StandY + 1});
    Object& nook = level.engine().CreateObject("Nook");
    nook.GetTransform().SetPosition({4, StandY, 0});
    auto& box = nook.AddComponent<BoxCollider2D>();
    box.Size = {2, 3};
    box.IsTrigger = true;
    auto& area = nook.AddComponent<HiddenArea>();
    level.PlacePlayer({4, StandY});
    level.Step(2);
    EXPECT_TRUE(area.triggered);
    EXPECT_FALSE(far.SecretFound);
}

// --- the fireball -----------------------------------------------------------------------

TEST(FireballTest, ItLeapsNineUnitsOutOfTheLavaAndSplashesOncePerFall) {
    CreatureLevel level;
    // Placed at -10, it takes its turning points from there: 4 down to -14 and 5 up to -5, which
    // makes the leap of 9.
    Fireball& ball = level.SpawnAs<Fireball>("Creatures/Fireball", {20, -10});
    level.Step();
    EXPECT_FLOAT_EQ(ball.Bottom().y, -14);
    EXPECT_FLOAT_EQ(ball.Top().y, -5);
    // A splash is found again on each frame it lives. The set keeps its creation index, so it
    // still counts once.
    std::set<std::uint64_t> splashes;
    int falls = 0;
    bool rising = true;
    float top = -100, bottom = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        level.Step();
        top = std::max(top, Y(ball));
        bottom = std::min(bottom, Y(ball));
        // A fall is counted on the frame where rising changes to not rising; the frames of falling
        // after it add nothing.
        if (rising && !ball.Rising()) ++falls;
        rising = ball.Rising();
        for (Animator* a : level.engine().FindObjectsOfType<Animator>())
            if (a->GetObject().TemplatePath() == "FX/LavaSplash") {
                splashes.insert(a->CreationIndex());
                EXPECT_NEAR(a->GetTransform().Position().y, -11, 1e-4f) << "3 above the bottom";
            }
    }
    EXPECT_GE(falls, 3);
    EXPECT_EQ(static_cast<int>(splashes.size()), falls) << "one splash a fall";
    EXPECT_NEAR(top, -5, 0.25f);
    EXPECT_NEAR(bottom, -14, 0.4f) << "it turns on the frame after it passes the bottom";
}

}  // namespace
