// The moth, the bat, the octopus and the eel on their test ground (creature_level.h): the
// moth's flutter, its drift back down and its glow; the bat's chase, its dead zone and its
// freeze while player one swims; the egg that sinks and hatches, the octopus that chases only
// a swimmer and sinks back once; the eel's patrol and its one anger; both swimmers giving up
// for good once they rise out of the water; and every creature that reads a player's place
// carrying on once player one is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "creature_level.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/health.h"
#include "enemies/creatures/bat.h"
#include "enemies/creatures/eel.h"
#include "enemies/creatures/moth.h"
#include "enemies/creatures/octopus.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/light_2d.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"

using namespace platform;
using namespace game;
using namespace creature_level;

namespace {

float X(const Component& c) { return c.GetTransform().Position().x; }
float Y(const Component& c) { return c.GetTransform().Position().y; }
// The creature must have an AIReact, since the pointer is used unchecked.
bool Reacting(const Component& c) { return c.GetComponent<AIReact>()->Reacting; }

constexpr Vec2 InThePool{54, -25};  // player one's place, swimming

bool Swimming(CreatureLevel& level) { return level.PlayerOne()->BehaviorState.Swimming; }

// Player one into the pool, swimming there.
void Swim(CreatureLevel& level, Vec2 at = InThePool) {
    // Swimming is a state the player enters as frames run, so it is put back in place before each
    // one until the state shows, for at most ten frames. The last placement undoes whatever the
    // final frame moved.
    for (int i = 0; i < 10 && !Swimming(level); ++i) {
        level.PlacePlayer(at);
        level.Step();
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Swimming(level));
    level.PlacePlayer(at);
}

// --- the moth ---------------------------------------------------------------------------

bool Lit(const Moth& moth) { return moth.lightRenderer->Enabled() && moth.light->Enabled(); }

TEST(MothTest, ItFluttersUpLitWhileSensedAndDriftsBackDownToRestUnlit) {
    CreatureLevel level;
    level.SendPlayerAway();
    // Player one is sent away first, so the moth is made with nobody near and its resting state
    // can be checked.
    Moth& moth = level.SpawnAs<Moth>("Creatures/Moth", {20, GroundTop + 0.02f});
    level.Step(5);
    EXPECT_FALSE(moth.InAir());
    EXPECT_FALSE(Lit(moth));
    EXPECT_FALSE(moth.GetComponent<Animator>()->GetBool("Flying"));
    level.PlacePlayer({22, StandY});
    level.Run(1);
    EXPECT_TRUE(moth.flying);
    EXPECT_TRUE(Lit(moth));
    EXPECT_TRUE(moth.GetComponent<Animator>()->GetBool("Flying"));
    EXPECT_GT(Y(moth), GroundTop + 1) << "up and about";
    level.SendPlayerAway();
    // The time the drift takes is not fixed, so this waits for the landing, with 20 seconds as the
    // limit that keeps a moth which never lands from hanging the test.
    for (int i = 0; i < 60 * 20 && moth.flying; ++i) level.Step();
    EXPECT_FALSE(moth.flying) << "landed";
    EXPECT_FALSE(Lit(moth));
    EXPECT_NEAR(Y(moth), GroundTop + 0.05f, 0.06f) << "it stands on its feet";
    EXPECT_NEAR(X(moth), 20, 1.5f) << "back by its place";
}

TEST(MothTest, BlockedFromAboveItFluttersSidewaysWithoutRising) {
    CreatureLevel level;
    level.SendPlayerAway();
    const float underLedge = -20.6f;  // the ledge's underside is at -20
    // The ledge spans x -12 to 0, so at x -6 the moth has it overhead, 0.6 below the underside.
    // Player one stands on the ground right beneath.
    Moth& moth = level.SpawnAs<Moth>("Creatures/Moth", {-6, underLedge});
    level.PlacePlayer({-6, StandY});
    level.Step();
    ASSERT_TRUE(moth.InAir());
    // The starting values lie outside anything the moth can reach, so the first frame replaces all
    // three.
    float highest = -100, left = 100, right = -100;
    for (int i = 0; i < 60; ++i) {
        level.Step();
        highest = std::max(highest, Y(moth));
        left = std::min(left, X(moth));
        right = std::max(right, X(moth));
    }
    // The small allowance is for float rounding only; any real rise fails.
    EXPECT_LE(highest, underLedge + 1e-4f);
    EXPECT_GT(right - left, 0.1f) << "it still flutters sideways";
}

// --- the bat ----------------------------------------------------------------------------

TEST(BatTest, ItChasesASensedPlayerAndSettlesAboveItInsideItsDeadZone) {
    CreatureLevel level;
    level.SendPlayerAway();
    // The bat starts four units to the right of where the player is put next, so its chase goes
    // left.
    Bat& bat = level.SpawnAs<Bat>("Creatures/Bat", {20, -15});
    level.Step();
    EXPECT_TRUE(bat.InAir());
    level.PlacePlayer({16, StandY});
    level.Step(3);
    EXPECT_TRUE(bat.sprite->FlipX) << "flying left, more than a unit away";
    level.Run(4);
    const float playerY = level.PlayerOne()->GetTransform().Position().y;
    EXPECT_NEAR(X(bat), 16, 0.1f);
    // The height it settles at is reckoned from the player's own position, read after the chase,
    // with YOffset added and one unit taken off. The half unit of tolerance leaves room for the
    // dead zone.
    EXPECT_NEAR(Y(bat), playerY + bat.YOffset - 1, 0.5f);
    EXPECT_FALSE(bat.sprite->FlipX) << "within a unit of the player";
    // Settled within the dead zone, it holds its height.
    const float settled = Y(bat);
    level.Step(10);
    EXPECT_FLOAT_EQ(Y(bat), settled);
    EXPECT_TRUE(bat.GetComponent<Animator>()->GetBool("Flying"));
}

TEST(BatTest, WhilePlayerOneSwimsItHangsStillAndLeavesItsFlagAlone) {
    CreatureLevel level;
    Swim(level);
    Bat& bat = level.SpawnAs<Bat>("Creatures/Bat", {InThePool.x + 3, -18});
    // Cleared by hand, because a bat that went on updating its animator would set it again.
    // Finding it still false at the end shows that the frozen bat does not write it.
    bat.GetComponent<Animator>()->SetBool("Flying", false);
    const Vec3 at = bat.GetTransform().Position();
    for (int i = 0; i < 60; ++i) {
        // Put back every frame, so that player one neither sinks nor drifts and goes on swimming
        // for the whole second.
        level.PlacePlayer(InThePool);
        level.Step();
    }
    // Sensing is asserted first; otherwise the bat might hang still merely because it had noticed
    // no one.
    ASSERT_TRUE(Reacting(bat));
    ASSERT_TRUE(Swimming(level));
    EXPECT_EQ(bat.GetTransform().Position().x, at.x);
    EXPECT_EQ(bat.GetTransform().Position().y, at.y);
    EXPECT_FALSE(bat.GetComponent<Animator>()->GetBool("Flying")) << "not refreshed";
}

// --- the octopus ------------------------------------------------------------------------

TEST(OctopusTest, TheEggSinksThenHatchesOnSensingAndChasesOnlyASwimmer) {
    CreatureLevel level;
    level.SendPlayerAway();
    Octopus& egg = level.SpawnAs<Octopus>("Creatures/OctopusEgg", {39, -24});
    Rigidbody2D& body = *egg.rigid;
    EXPECT_FLOAT_EQ(body.GravityScale, 0.25f);
    level.Run(2);
    // The floor is at -28, so the egg has to come to rest within the lowest one and a half units,
    // without going through.
    EXPECT_LT(Y(egg), -26.5f) << "sunk to the pool floor";
    EXPECT_GT(Y(egg), PoolFloor);
    EXPECT_FALSE(egg.Hatched);
    // Player one on the bank: it hatches, but does not chase a player on land.
    level.PlacePlayer({PoolLeft - 2, StandY});
    level.Step(2);
    ASSERT_TRUE(Reacting(egg));
    EXPECT_TRUE(egg.Hatched);
    EXPECT_TRUE(egg.GetComponent<Animator>()->GetBool("Hatched"));
    // Hatching takes the egg's gravity of 0.25 away, so the octopus no longer sinks while it
    // waits.
    EXPECT_FLOAT_EQ(body.GravityScale, 0);
    const float x = X(egg);
    level.Step(30);
    EXPECT_NEAR(X(egg), x, 0.05f);
    EXPECT_FALSE(egg.started);
    // A swimmer is chased.
    Swim(level, {43, -25});
    for (int i = 0; i < 30; ++i) {
        level.PlacePlayer({43, -25});
        level.Step();
    }
    // The swimmer is at x 43 and the egg was dropped at 39, so a chase moves it to the right.
    // FlipX means facing right here, whereas for the bat it means left.
    EXPECT_GT(X(egg), x + 0.5f);
    EXPECT_TRUE(egg.started);
    EXPECT_TRUE(egg.sprite->FlipX) << "chasing to the right";
}

TEST(OctopusTest, OnlyItsFirstChaseEndsWithASinkBack) {
    CreatureLevel level;
    Octopus& octopus = level.SpawnAs<Octopus>("Creatures/Octopus", {50, -26});
    Swim(level, {53, -24});
    // A full second of chasing carries the octopus up from its start at y -26 towards -24, which
    // gives it somewhere to sink back from.
    for (int i = 0; i < 60; ++i) {
        level.PlacePlayer({53, -24});
        level.Step();
    }
    ASSERT_TRUE(octopus.started);
    level.SendPlayerAway();
    // The two runs look on either side of the pause: 0.9 s after the player leaves it still waits,
    // and at 1.1 s it sinks.
    level.Run(0.9f);
    EXPECT_FALSE(octopus.sinking) << "a second's pause first";
    level.Run(0.2f);
    EXPECT_TRUE(octopus.sinking);
    EXPECT_FLOAT_EQ(octopus.rigid->GravityScale, 0.05f);
    level.Run(3);
    // The limit is -25.85, just above the height of -26 at which it was spawned.
    EXPECT_LE(octopus.GetTransform().LocalPosition().y, -26 + 0.15f) << "back down near its start";
    // A second chase ends where it stops.
    Swim(level, {53, -24});
    for (int i = 0; i < 30; ++i) {
        level.PlacePlayer({53, -24});
        level.Step();
    }
    // The new chase must have ended the sinking, or the check after the player leaves again would
    // prove nothing.
    EXPECT_FALSE(octopus.sinking);
    level.SendPlayerAway();
    // Twice the pause that led to the first sinking, so a second one would have begun by now.
    level.Run(2);
    EXPECT_FALSE(octopus.sinking);
}

// --- the eel ----------------------------------------------------------------------------

TEST(EelTest, ItPatrolsThePoolTurningWhenAWallIsSixUnitsAhead) {
    CreatureLevel level;
    level.SendPlayerAway();
    // From the middle of the pool at x 54 the turning points are 42 and 66, each 12 units away. At
    // 1.5 units a second the first is reached after 8 s and the other 16 s later, so 30 s cover
    // both turns.
    Eel& eel = level.SpawnAs<Eel>("Creatures/Eel", {54, -26});
    float left = 100, right = -100;
    int turns = 0;
    float scale = eel.GetTransform().LocalScale().x;
    for (int i = 0; i < 60 * 30; ++i) {
        level.Step();
        left = std::min(left, X(eel));
        right = std::max(right, X(eel));
        const float s = eel.GetTransform().LocalScale().x;
        // The eel turns by mirroring its x scale, so a change from one frame to the next is one
        // turn.
        turns += s != scale;
        scale = s;
    }
    EXPECT_GE(turns, 2);
    // The walls are at 36 and 72 and it turns six units before them, so the outermost places it
    // reaches are 42 and 66.
    EXPECT_NEAR(left, PoolLeft + 6, 0.1f);
    EXPECT_NEAR(right, PoolRight - 6, 0.1f);
    EXPECT_GT(Y(eel), PoolFloor) << "it rests on the pool floor as it sinks";
}

TEST(EelTest, ItsFirstHurtSpeedsItUpAndSharpensItsBiteOnce) {
    CreatureLevel level;
    level.SendPlayerAway();
    Eel& eel = level.SpawnAs<Eel>("Creatures/Eel", {54, -26});
    const int bite = eel.damage->DamageToGive;
    Health& health = *eel.GetComponent<Health>();
    for (int hit = 0; hit < 2; ++hit) {
        health.TakeDamage(1, &level.PlayerOne()->GetObject(), false);
        // A second between the hits puts the next one well past the hurt lock, so the eel really
        // is hurt twice.
        level.Run(1);
    }
    EXPECT_TRUE(eel.angry);
    // The anger adds 2 once: 1.5 becomes 3.5. Had the second hurt added it again, the speed would
    // be 5.5 and the bite 4 higher instead of 2.
    EXPECT_FLOAT_EQ(eel.FlutterSpeed, 1.5f + 2);
    EXPECT_EQ(eel.damage->DamageToGive, bite + 2);
}

TEST(EelTest, ItChasesASwimmerFacingTheWayItGoes) {
    CreatureLevel level;
    Eel& eel = level.SpawnAs<Eel>("Creatures/Eel", {54, -26});
    Swim(level, {50, -24});
    for (int i = 0; i < 30; ++i) {
        level.PlacePlayer({50, -24});
        level.Step();
    }
    // Thirty frames at 1.5 units a second make 0.75, so from 54 it arrives at about 53.25.
    EXPECT_NEAR(X(eel), 54 - 0.75f, 0.05f) << "half a second at its speed";
    EXPECT_GT(Y(eel), -26 + 0.5f);
    // The eel is drawn facing left, so an x scale of 1 is left and a mirrored one is right.
    EXPECT_EQ(eel.GetTransform().LocalScale().x, 1) << "facing left";
    EXPECT_EQ(eel.GetTransform().LocalScale().z, 0);
}

// --- both swimmers leaving the water ----------------------------------------------------

struct ExitCase {
    const char* name;
    const char* creature;
    float toY;      // moved there from inside the water
    bool gives_up;  // stops thinking
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

// Both creatures have their own `thinking` and no shared type is used for it. Whatever is not an
// octopus must be an eel, as the second pointer is not checked.
bool Thinking(Object& o) {
    if (auto* octopus = o.GetComponent<Octopus>()) return octopus->thinking;
    return o.GetComponent<Eel>()->thinking;
}

class SwimmerExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(SwimmerExitTest, OnlyRisingOutOfTheWaterEndsItsChasesForGood) {
    const ExitCase& c = GetParam();
    CreatureLevel level;
    level.SendPlayerAway();
    Object& swimmer = level.Spawn(c.creature, {60, -25});
    // Two frames in the water before the move, so that the creature has been inside and the jump
    // counts as leaving.
    level.Step(2);
    ASSERT_TRUE(Thinking(swimmer));
    swimmer.GetTransform().SetPosition({60, c.toY, 0});
    level.Step(2);
    EXPECT_EQ(Thinking(swimmer), !c.gives_up);
    // The creatures moved through the floor still think, so there is no lasting surrender to check
    // for them.
    if (!c.gives_up) return;
    // Back in the water by a swimming player, it does not chase.
    swimmer.GetTransform().SetPosition({60, -25, 0});
    Swim(level, {57, -25});
    // Health is used here only as a component that both creatures have, to reach the position and
    // the sensor in one way for either.
    const float x = X(*swimmer.GetComponent<Health>());
    for (int i = 0; i < 30; ++i) {
        level.PlacePlayer({57, -25});
        level.Step();
    }
    // The swimmer is sensed and still nothing happens, so it is the giving up that holds the
    // creature back and not a player out of range.
    ASSERT_TRUE(Reacting(*swimmer.GetComponent<Health>()));
    EXPECT_FALSE(Thinking(swimmer));
    // Only the octopus is held to its place; for the eel the check is just that it no longer
    // thinks.
    if (swimmer.GetComponent<Octopus>()) {
        EXPECT_NEAR(X(*swimmer.GetComponent<Health>()), x, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Swimmers, SwimmerExitTest,
    ::testing::Values(ExitCase{"OctopusUp", "Creatures/Octopus", -20, true},
                      ExitCase{"EelUp", "Creatures/Eel", -20, true},
                      ExitCase{"OctopusThroughTheFloor", "Creatures/Octopus", -34, false},
                      ExitCase{"EelThroughTheFloor", "Creatures/Eel", -34, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- player one gone --------------------------------------------------------------------

struct GoneCase {
    const char* creature;
    Vec2 at;
    bool swims;  // player one waits in the pool
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.creature; }

class PlayerGoneTest : public ::testing::TestWithParam<GoneCase> {};

TEST_P(PlayerGoneTest, ACreatureThatReadsPlayerOneCarriesOnOnceItIsGone) {
    const GoneCase& c = GetParam();
    CreatureLevel level;
    // Player one waits three units to the left of the creature, in the water or on the ground, so
    // that it has been noticed before it disappears.
    if (c.swims) Swim(level, {c.at.x - 3, -25});
    else level.PlacePlayer({c.at.x - 3, StandY});
    Object& creature = level.Spawn(c.creature, c.at);
    level.Step(10);
    // Creatures without an AIReact have no sensing to confirm and go straight on.
    if (const AIReact* sensor = creature.GetComponent<AIReact>()) {
        ASSERT_TRUE(sensor->Reacting);
    }
    level.engine().Destroy(level.PlayerOne()->GetObject());
    // A frame is stepped so that the destruction has taken effect. The assertion then makes sure
    // that PlayerOne gives null, which is the state the creatures have to cope with.
    level.Step();
    ASSERT_EQ(level.PlayerOne(), nullptr);
    const Vec3 at = creature.GetTransform().Position();
    level.Run(1);
    const Vec3 now = creature.GetTransform().Position();
    // Ordinary movement is allowed: a patrolling eel covers about 1.5 units in this second. A rush
    // to the origin would be 20 units or more from any of these places, far over the limit.
    EXPECT_LT(std::abs(now.x - at.x), 4.0f) << "no leap towards a player that is not there";
    EXPECT_LT(std::abs(now.y - at.y), 4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Creatures, PlayerGoneTest,
    ::testing::Values(GoneCase{"Creatures/ShieldSelenite", {20, StandY}, false},
                      GoneCase{"Creatures/WheelRider", {20, StandY + 0.3f}, false},
                      GoneCase{"Creatures/Guard", {20, StandY}, false}, GoneCase{"Creatures/Bat", {20, -16}, false},
                      GoneCase{"Creatures/Moth", {20, GroundTop + 0.02f}, false},
                      GoneCase{"Creatures/Octopus", {60, -26}, true}, GoneCase{"Creatures/Eel", {60, -26}, true}),
    [](const auto& info) {
        // GoogleTest does not accept a slash in a parameter's name, so only the part after it is
        // kept: "Creatures/Bat" becomes "Bat".
        std::string name = info.param.creature;
        return name.substr(name.find('/') + 1);
    });

}  // namespace
