// The player sensor: circle, line and both; who counts as a player; where the line looks; the
// animator flag; and the one reaction sound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "enemies/control/ai_react.h"
#include "game/run/global_variables.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::AIReact;
using game::GlobalVariables;
using testing_support::EnemyArena;
using testing_support::NamedClip;

namespace {

Object& Player(EnemyArena& a, Vec2 at, const char* tag = "Player") {
    Object& p = a.engine().CreateObject(tag);
    p.SetLayer(Layers::Player);
    p.SetTag(tag);
    p.GetTransform().SetPosition({at, 0});
    p.AddComponent<BoxCollider2D>().Size = {1, 2};
    return p;
}

// Builds a sensor and runs its first step before returning, so a player created afterwards is met
// by a sensor that has already started. The order matters for the sound, since a detection during
// that first step is silent.
AIReact& Sensor(EnemyArena& a, Vec2 at, AIReact::ModeEnum mode, float radius,
                std::function<void(Object&)> more = {}) {
    Object& o = a.Spawn(
        at,
        [=](Object& root) {
            auto& react = root.AddComponent<AIReact>();
            react.mode = mode;
            react.radius = radius;
            // Players are not on this layer, so any detection in these tests also shows that the
            // mask was replaced.
            react.maskLayer = Layers::Bit(Layers::Enemies);  // replaced by "Player" at the start
            react.ReactSfx = NamedClip("react");
            // Runs last, so that a callback can fetch the AIReact and override what was set above.
            if (more) more(root);
        },
        false);
    a.Step();
    return *o.GetComponent<AIReact>();
}

// The global variables outlive a test and one test switches TwoPlayer on, so they are reset on
// both sides of each test.
class AIReactTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalVariables::ResetToDefaults(); }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
    EnemyArena a = EnemyArena::Make();
};

// The reach is measured to the box, not its centre: at x = 12 the near side is 1.5 away, within 3;
// at x = 16 it is 5.5 away. Target outlives the contact, so only Reacting tells whether a player
// is there now.
TEST_F(AIReactTest, TheCircleFindsAPlayerInReach) {
    AIReact& react = Sensor(a, {10, 1}, AIReact::ModeEnum::Radial, 3);
    Object& player = Player(a, {12, 1});
    a.Step();
    EXPECT_TRUE(react.Reacting);
    EXPECT_EQ(react.Target.Get(), &player);
    EXPECT_NEAR(react.point.x, 11.5f, 1e-4f) << "the near side of the player's box";
    player.GetTransform().SetPosition({16, 1, 0});
    a.Step();
    EXPECT_FALSE(react.Reacting);
    EXPECT_EQ(react.Target.Get(), &player) << "the target is kept";
}

TEST_F(AIReactTest, TheLineLooksTheWayTheSpriteFacesAndBothModesTryItAfterTheCircle) {
    AIReact& linear = Sensor(a, {10, 1}, AIReact::ModeEnum::Linear, 4);
    AIReact& both = Sensor(a, {10, 1}, AIReact::ModeEnum::Both, 2);
    Object& player = Player(a, {7, 1});  // 3 to the left: outside the circle of 2, on the line
    a.Step();
    EXPECT_TRUE(linear.Reacting) << "sprites face left at scale +1";
    EXPECT_TRUE(both.Reacting) << "the line reaches twice the radius in both modes";

    // The near side is again 2.5 away, as it was on the left, so only the direction can make the
    // line miss.
    player.GetTransform().SetPosition({13, 1, 0});
    a.Step();
    EXPECT_FALSE(linear.Reacting);
    EXPECT_FALSE(both.Reacting);
    linear.GetTransform().SetLocalScale({-1, 1, 1});
    a.Step();
    EXPECT_TRUE(linear.Reacting) << "turned, it looks right";
}

// No step is needed between the changes, as LineDirection follows the current angle and scale. At
// 45 degrees both parts are sqrt(0.5), about 0.707; flipping the scale mirrors x and leaves y
// pointing down.
TEST_F(AIReactTest, TheAngleTurnsTheLineDownOnTheFacingSide) {
    AIReact& react = Sensor(a, {10, 1}, AIReact::ModeEnum::Linear, 4);
    react.ShootAngle = 45;
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(react.LineDirection().x, -h, 1e-5f);
    EXPECT_NEAR(react.LineDirection().y, -h, 1e-5f);
    react.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(react.LineDirection().x, h, 1e-5f);
    EXPECT_NEAR(react.LineDirection().y, -h, 1e-5f);
}

TEST_F(AIReactTest, PlayerTwoCountsOnlyInTwoPlayerModeAndNotForPlayerOneSensors) {
    AIReact& any = Sensor(a, {10, 1}, AIReact::ModeEnum::Radial, 3);
    AIReact& onlyOne = Sensor(a, {10, 1}, AIReact::ModeEnum::Radial, 3, [](Object& root) {
        root.GetComponent<AIReact>()->JustPlayerOne = true;
    });
    Object& two = Player(a, {11, 1}, "PlayerTwo");
    a.Step();
    EXPECT_FALSE(any.Reacting);
    EXPECT_EQ(any.Target.Get(), &two) << "seen, but not a player in one-player mode";
    // Takes effect at the next step on sensors already running.
    GlobalVariables::TwoPlayer = true;
    a.Step();
    EXPECT_TRUE(any.Reacting);
    EXPECT_FALSE(onlyOne.Reacting);

    // Any player in the circle counts, wherever the query lists it.
    Object& one = Player(a, {9.5f, 1});
    a.Step();
    EXPECT_TRUE(onlyOne.Reacting) << "player two listed last does not hide player one";
    EXPECT_EQ(onlyOne.Target.Get(), &one);
}

TEST_F(AIReactTest, TheSearchIsCentredOnTheWorldPlace) {
    Object& parent = a.engine().CreateObject("Parent");
    parent.GetTransform().SetPosition({40, 0, 0});
    AIReact& react = Sensor(a, {50, 1}, AIReact::ModeEnum::Radial, 2);
    react.GetObject().SetParent(&parent, true);  // local place (10, 1)
    // A decoy: a search centred on the local place would find this player at once.
    Player(a, {10, 1});
    a.Step();
    EXPECT_FALSE(react.Reacting);
    Player(a, {51, 1});
    a.Step();
    EXPECT_TRUE(react.Reacting);
}

// The player leaves and returns three times. Each stay of 30 steps, half a second at 60 steps a
// second, outlasts the 0.1 s SFXDelay, so a latch that expired with the delay would raise the
// count.
TEST_F(AIReactTest, TheAnimatorFollowsEachStepAndOnlyTheFirstDetectionSounds) {
    AIReact& react = Sensor(a, {10, 1}, AIReact::ModeEnum::Radial, 3, [](Object& root) {
        auto c = std::make_shared<AnimatorController>("Sensor");
        c->AddParameter("Reacting", AnimatorParameterType::Bool);
        c->AddState("Idle", 1);
        root.AddComponent<Animator>().SetController(c);
        root.GetComponent<AIReact>()->SFXDelay = 0.1f;
    });
    auto* animator = react.GetComponent<Animator>();
    Object& player = Player(a, {11, 1});
    a.Step();
    EXPECT_TRUE(animator->GetBool("Reacting"));
    EXPECT_EQ(a.sounds->Count("react"), 1);
    for (int i = 0; i < 3; ++i) {
        player.GetTransform().SetPosition({20, 1, 0});
        a.Step(30);
        EXPECT_FALSE(animator->GetBool("Reacting"));
        player.GetTransform().SetPosition({11, 1, 0});
        a.Step(30);
        EXPECT_TRUE(animator->GetBool("Reacting"));
    }
    EXPECT_EQ(a.sounds->Count("react"), 1) << "the latch holds whatever the delay";

    // Re-armed by Reset, the next detection sounds again.
    react.StartRoutine(react.Reset(0));
    // The player is still in reach from the loop's last round, so re-arming alone is enough and no
    // new entry is needed.
    a.Step(2);
    EXPECT_EQ(a.sounds->Count("react"), 2);
}

// The player is created before the sensor, the reverse of the other tests, so the step inside
// Sensor already detects it. That sets updated, the latch, without playing the clip.
TEST_F(AIReactTest, ADetectionInTheFirstStepLatchesWithoutASound) {
    Player(a, {11, 1});
    AIReact& react = Sensor(a, {10, 1}, AIReact::ModeEnum::Radial, 3);
    EXPECT_TRUE(react.updated);
    EXPECT_EQ(a.sounds->Count("react"), 0);
}

}  // namespace
