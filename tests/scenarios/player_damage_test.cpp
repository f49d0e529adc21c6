// Player one and player two taking damage on the real World1 scene: hits and their
// knock-back, slow damage, the two deaths, respawn, the level box and player two off screen.
#include <gtest/gtest.h>

#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/level/level_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "level_objects/volumes/give_partial_damage_to_player.h"
#include "player/player_bounds.h"
#include "support/fixture_files.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::ReadFixture;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// The height at which the tests place players, spawn points and volumes in the level.
constexpr float DoorY = -25;
// Turns seconds into engine steps; the waits below are chosen to end just before or just after a
// timed change.
constexpr int FramesPerSecond = 60;

// One row of the knock-back table: the speed of the player relative to the hazard and the force
// expected from it.
struct KnockCase {
    const char* name;
    Vec2 relativeSpeed;
    Vec2 force;
};

// Failure messages show the case name instead of the struct's bytes.
void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }

class KnockBackTest : public ::testing::TestWithParam<KnockCase> {};

// In the table the sideways push is five times the speed, turned against it and held between 10
// and 20: speed -3 gives 15, speed 8 would give 40 and is cut to 20. The vertical push is twice
// the speed, also reversed, with no least value and at most 15 upwards: -4 gives 8, -20 would give
// 40 and is cut to 15.
TEST_P(KnockBackTest, PushesAgainstTheRelativeSpeedWithinItsClamps) {
    const KnockCase& c = GetParam();
    // Called on the class itself, so these cases need neither an engine nor a scene.
    Vec2 f = GiveDamageToPlayer::KnockBackForce(c.relativeSpeed);
    EXPECT_FLOAT_EQ(f.x, c.force.x);
    EXPECT_FLOAT_EQ(f.y, c.force.y);
}

// With no sideways speed there is no side to push away from, and the rows with x = 0 expect 10 to
// the left.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnockBackTest,
    ::testing::Values(KnockCase{"StandingOnAStandingHazard", {0, 0}, {-10, 0}},
                      KnockCase{"RunningAt8IntoIt", {8, 0}, {-20, 0}},
                      KnockCase{"RunningAt3FromTheRight", {-3, 0}, {15, 0}},
                      KnockCase{"SlowIsAtLeast10", {1, 0}, {-10, 0}},
                      KnockCase{"FallingOntoIt", {0, -4}, {-10, 8}},
                      KnockCase{"FallingFastIsAtMost15", {0, -20}, {-10, 15}},
                      KnockCase{"JumpingUpIntoIt", {2.5f, 3}, {-12.5f, -6}}),
    [](const ::testing::TestParamInfo<KnockCase>& info) { return std::string(info.param.name); });

// Beside a hazard's contact damage: the push the player's controller holds right after it.
class ForceProbe : public Component {
public:
    // One entry per contact callback, in step order, so growth of this list shows that contact
    // took place in a step.
    std::vector<Vec2> Forces;
    // Enter covers the first step of a contact and Stay the later ones; with only one of them,
    // steps would be missing from the record.
    void OnTriggerEnter2D(Collider2D& other) override { Record(other); }
    void OnTriggerStay2D(Collider2D& other) override { Record(other); }

private:
    // Other colliders can touch the hazard too; only those whose object carries a
    // CharacterBehavior are recorded.
    void Record(Collider2D& other) {
        if (auto* player = other.GetObject().GetComponent<CharacterBehavior>())
            Forces.push_back(player->Controller()->ExternalForce());
    }
};

// Builds a fresh engine with a small fixed level for each test. A test normally calls Start, acts
// on One() or Two(), then steps the engine and looks at the result.
class PlayerDamageTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpEngine(); }
    // Kept apart from SetUp so that a test can start over halfway, as the last one does for each
    // of its two cases. It therefore has to clear everything an earlier run left, including the
    // static run state.
    void SetUpEngine() {
        // The recorders were made with a reference to the engine, so they are released before it.
        events.reset();
        trace.reset();
        engine.reset();
        miniGems = 0;
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        events = std::make_unique<RecordingAnalyticsSink>(*engine);
        // Replaces the real mini gem with a counter: each one instantiated adds one, whatever
        // becomes of the object.
        engine->RegisterTemplate("Items/MiniGem", [this](Object&) { ++miniGems; });
        // A standing hazard: a trigger on the hazard layer, like a spike strip.
        engine->RegisterTemplate("Test/Hazard", [](Object& root) {
            root.SetLayer(Layers::Hazards);
            root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
            auto& box = root.AddComponent<BoxCollider2D>();
            box.Size = {1, 1};
            box.IsTrigger = true;
            root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
            // Added after the damage component, because it is meant to read the force that
            // component has just set.
            root.AddComponent<ForceProbe>();
        });
        // Puts a fixture layout in place of the real level 1, so these tests don't change when the
        // level is edited. It must be registered before Start loads the scene.
        engine->RegisterTextAsset("Levels/level1", ReadFixture("levels/doors.json"));
    }
    // The engine itself stays until the fixture is destroyed; the recorders that refer to it go
    // first.
    void TearDown() override {
        events.reset();
        trace.reset();
    }

    // World 1 with the players out of the door and their controls back.
    void Start(bool twoPlayers = false) {
        // The player count and the level are read from these globals, so they are set before the
        // scene loads.
        GlobalVariables::TwoPlayer = twoPlayers;
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine->LoadScene("World1");
        // 40 steps, about 0.67 s, bring the players out of the door. The death test relies on this
        // number for its elapsed time.
        Step(*engine, 40);
        ASSERT_NE(One(), nullptr);
        ASSERT_TRUE(gm().CanMove);
    }
    GameManager& gm() { return GameManager::Instance(*engine); }
    CharacterBehavior* One() { return gm().Player.Get(); }
    CharacterBehavior* Two() { return gm().PlayerTwo.Get(); }
    // Matches the end of each trace line, so whatever precedes the event text doesn't matter.
    int Count(const std::string& name) {
        int n = 0;
        for (const std::string& line : trace->Lines()) n += line.ends_with(name);
        return n;
    }
    int MiniGems() const { return miniGems; }
    SpriteRenderer& Body(CharacterBehavior& player) {
        return *player.GetObject().GetNthComponentInChildren<SpriteRenderer>(0, true);
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
    std::unique_ptr<RecordingAnalyticsSink> events;
    // Grows over the whole test; a test that wants the gems of one hit compares the values before
    // and after it.
    int miniGems = 0;
};

// A hit takes up to 50 gems. With 30 the player ends at 0 and scatters nothing; with 80 it keeps
// 30 and five mini gems appear.
TEST_F(PlayerDamageTest, AHitCostsHealthAndGemsAndScattersMiniGemsOnlyWhenGemsRemain) {
    Start();
    struct Case {
        int gems, gemsAfter, miniGems;
    };
    CharacterBehavior& player = *One();
    player.Health = 5;
    // Tracked across both cases, since the second hit lands on the health the first one left: 5,
    // then 4, then 3.
    int health = 5;
    for (Case c : {Case{30, 0, 0}, Case{80, 30, 5}}) {
        gm().SetPoints(c.gems);
        int before = MiniGems();
        player.TakeDamage(1, nullptr, false);
        EXPECT_EQ(player.Health, --health);
        EXPECT_EQ(gm().Points(), c.gemsAfter);
        EXPECT_EQ(MiniGems() - before, c.miniGems) << "with " << c.gems << " gems";
        EXPECT_TRUE(Body(player).IsSilhouette()) << "the body flashes white";
        EXPECT_TRUE(Body(player).GetComponent<game::Flickers>()->Flickering);
        Step(*engine, FramesPerSecond + 1);  // past the invulnerability
        EXPECT_FALSE(Body(player).IsSilhouette());
    }
}

// Two timers start with the hit. After 30 steps the player collides with enemies and hazards
// again, and after 60 it can be hurt again. Health goes from 5 to 3, stays there through the
// blocked hit, then drops to 1.
TEST_F(PlayerDamageTest, AfterAHitThePlayerPassesHazardsForHalfASecondAndIsSafeForOne) {
    Start();
    CharacterBehavior& player = *One();
    auto& physics = PhysicsWorld::Of(*engine);
    gm().SetPoints(500);
    player.TakeDamage(2, nullptr, false);
    EXPECT_EQ(player.Health, 3);
    EXPECT_TRUE(player.BehaviorState.Hurting);
    EXPECT_FALSE(player.TakesDamage);
    // Passing through is done by switching off collision between whole layers, so it has to be
    // switched on again when the hurt state ends.
    EXPECT_FALSE(physics.LayersCollide(Layers::Player, Layers::Enemies));
    EXPECT_FALSE(physics.LayersCollide(Layers::Player, Layers::Hazards));

    // Same step as the first hit: the blocked one must cost neither health nor another 50 gems.
    player.TakeDamage(2, nullptr, false);
    EXPECT_EQ(player.Health, 3) << "invulnerable";
    EXPECT_EQ(gm().Points(), 450) << "and keeps its gems";

    Step(*engine, FramesPerSecond / 2);
    EXPECT_FALSE(player.BehaviorState.Hurting);
    EXPECT_TRUE(physics.LayersCollide(Layers::Player, Layers::Enemies));
    EXPECT_TRUE(physics.LayersCollide(Layers::Player, Layers::Hazards));
    EXPECT_FALSE(player.TakesDamage);
    Step(*engine, FramesPerSecond / 2);
    EXPECT_TRUE(player.TakesDamage);
    player.TakeDamage(2, nullptr, false);
    EXPECT_EQ(player.Health, 1);

    // The melee charge makes the player immune.
    Step(*engine, FramesPerSecond + 1);
    // The step above lets the invulnerability of the last hit run out, so only the melee charge
    // can be what stops this damage.
    player.BehaviorState.MeleeEnergized = true;
    player.TakeDamage(1, nullptr, false);
    EXPECT_EQ(player.Health, 1);
}

TEST_F(PlayerDamageTest, ContactKnocksBackInEveryStepAlsoWhileInvulnerable) {
    Start();
    CharacterBehavior& player = *One();
    player.Health = 5;
    Vec3 at = player.GetTransform().Position();
    // Made far away and moved onto the player: its first step must not count as a flight.
    Object* hazard = engine->Instantiate("Test/Hazard", {40, 20, 0});
    hazard->GetTransform().SetPosition(at);
    auto& probe = *hazard->GetComponent<ForceProbe>();
    // A single step gives a single contact: one health lost and one force recorded.
    Step(*engine);
    EXPECT_EQ(player.Health, 4);
    ASSERT_EQ(probe.Forces.size(), 1u);
    EXPECT_EQ(probe.Forces[0].x, -10) << "a standing hazard pushes 10 to the left";
    EXPECT_EQ(probe.Forces[0].y, 0) << "and not up or down";

    // For half a second the hurt player passes through hazards; until the second is over
    // the contact pushes it in every step but hurts no more.
    std::vector<int> pushedAt;
    // Covers steps 1 to 58 after the hit, ending just before the second of invulnerability is
    // over, so any loss of health here is an error.
    for (int step = 1; step < FramesPerSecond - 1; ++step) {
        // Put back in every step; otherwise the knock-back would carry the player out of the
        // hazard and end the contact.
        player.GetTransform().SetPosition(at);
        std::size_t before = probe.Forces.size();
        Step(*engine);
        if (probe.Forces.size() > before) pushedAt.push_back(step);
    }
    EXPECT_EQ(player.Health, 4) << "no damage while invulnerable";
    ASSERT_FALSE(pushedAt.empty());
    // Contact may return from step 29 on, one step of leeway before the half second is up.
    EXPECT_GE(pushedAt.front(), FramesPerSecond / 2 - 1);
    // Shows that there is no gap: contact from step 30 to 58 must give 58 - 30 + 1 = 29 entries,
    // and one missed step would make the list shorter than its span.
    EXPECT_EQ(pushedAt.back() - pushedAt.front() + 1, static_cast<int>(pushedAt.size())) << "every step";
    EXPECT_EQ(pushedAt.back(), FramesPerSecond - 2);
    // The speed between player and hazard varies as the player is moved, but the push must stay
    // leftwards and at least 10 strong.
    for (Vec2 f : probe.Forces) EXPECT_LE(f.x, -10);
}

// The amount set here is added again in every step until another call changes it, so one call is
// enough for the whole loop.
TEST_F(PlayerDamageTest, PartialDamageCostsOneHealthEachTimeItPassesOne) {
    Start();
    CharacterBehavior& player = *One();
    player.Health = 5;
    const Color green = Color::Green();
    player.TakePartialDamage(0.25f, green);
    std::vector<int> lostAt;
    std::vector<Color> tints;
    for (int step = 1; step <= 80; ++step) {
        int before = player.Health;
        Step(*engine);
        if (player.Health < before) lostAt.push_back(step);
        // Entry i belongs to step i + 1, so tints[1] is the colour at 0.5 and tints[3] the colour
        // at 1.0.
        if (step <= 5) tints.push_back(Body(player).GetColor());
    }
    // 0.25, 0.5, 0.75, 1.0 and then above 1 on the fifth step; the crossings after it fall
    // inside the second of invulnerability, until the first one after it.
    EXPECT_EQ(lostAt, (std::vector<int>{5, 69}));
    // The body blends from white to the given colour by the partial damage: at 0.5 red and blue
    // have fallen to half while green stays at 1, and at 1.0 red is gone.
    EXPECT_FLOAT_EQ(tints[1].r, 0.5f);
    EXPECT_FLOAT_EQ(tints[1].g, 1);
    EXPECT_FLOAT_EQ(tints[1].b, 0.5f);
    EXPECT_FLOAT_EQ(tints[3].r, 0);
    EXPECT_EQ(tints[4].r, 1) << "white again on the step that costs health";

    // A negative amount drains instead. Three steps take off up to 1.5, more than is left, and the
    // value must stop at exactly 0 and not go below.
    player.TakePartialDamage(-0.5f, Color::White());
    Step(*engine, 3);
    EXPECT_EQ(player.PartialDamage, 0);
    EXPECT_EQ(Body(player).GetColor().g, 1);
}

// Uses the volume itself instead of calling TakePartialDamage, so entering and leaving the trigger
// must start and reverse the damage.
TEST_F(PlayerDamageTest, AHarmfulVolumeStartsAndDrainsThePartialDamage) {
    Start();
    CharacterBehavior& player = *One();
    Object& water = engine->CreateObject("Water");
    water.GetTransform().SetPosition({20, DoorY, 0});
    auto& box = water.AddComponent<BoxCollider2D>();
    box.Size = {4, 4};
    box.IsTrigger = true;
    water.AddComponent<GivePartialDamageToPlayer>().PartialDamage = 0.1f;
    player.GetTransform().SetPosition({20, DoorY, 0});
    Step(*engine, 3);
    // Three steps at 0.1 could reach 0.3; asking for more than 0.15 leaves room for a step before
    // the contact is noticed.
    EXPECT_GT(player.PartialDamage, 0.15f);
    // Well outside the water, which spans only 2 units to each side of x = 20.
    player.GetTransform().SetPosition({0, DoorY, 0});
    Step(*engine, 10);
    EXPECT_EQ(player.PartialDamage, 0);
}

TEST_F(PlayerDamageTest, PlayerOnesDeathFreezesTheGameAndRestartsTheLevel) {
    Start();
    CharacterBehavior& player = *One();
    player.Health = 1;
    // Kept to check later that neither falling nor knock-back moved the dead player sideways.
    Vec3 at = player.GetTransform().Position();
    player.TakeDamage(1, nullptr, false);
    EXPECT_TRUE(player.BehaviorState.IsDead);
    EXPECT_TRUE(player.animator()->GetBool("Dead"));
    EXPECT_FALSE(gm().CanMove);
    auto* camera = engine->FindWithTag("MainCamera")->GetComponent<CameraController>();
    EXPECT_FALSE(camera->FollowsPlayer);
    EXPECT_EQ(camera->_targetColor.a, 1);
    EXPECT_EQ(camera->_targetColor.r, 0);
    SoundManager& sound = SoundManager::Instance(*engine);
    EXPECT_FALSE(sound.BackgroundLayer()->IsPlaying());
    EXPECT_FALSE(sound.FightLayer()->IsPlaying());
    EXPECT_TRUE(sound.AmbientLayer()->IsPlaying()) << "the ambient layer plays on";

    // Stops the test if there isn't exactly one event, as the next line indexes into the list.
    ASSERT_EQ(events->Events().size(), 1u);
    const AnalyticsEvent& death = events->Events()[0];
    EXPECT_EQ(death.name, "player_death");
    ASSERT_EQ(death.params.size(), 4u);
    EXPECT_EQ(death.params[0].name, "level");
    // std::get throws if the variant holds another type, so these lines check the parameter's type
    // as well as its value.
    EXPECT_EQ(std::get<int>(death.params[0].value), 0);
    EXPECT_EQ(death.params[1].name, "world");
    EXPECT_EQ(std::get<int>(death.params[1].value), 1);
    EXPECT_EQ(std::get<std::string>(*death.Find("player")), "1");
    // The 40 steps of Start are all the time that has passed, 0.667 s; the tolerance is a little
    // more than one step.
    EXPECT_NEAR(std::get<float>(*death.Find("time_elapsed")), 40.0f / 60, 0.02f);

    // 1.667 s of falling, then the level manager takes over.
    Step(*engine, 95);
    // 95 steps are 1.58 s, short of the 1.667 s the death takes; the ten steps after it bring the
    // time to 1.75 s, when the level manager must be at work.
    EXPECT_FALSE(LevelManager::Instance()->IsKilling());
    EXPECT_FALSE(Body(player).Enabled()) << "hidden after 0.6 s";
    Step(*engine, 10);
    EXPECT_TRUE(LevelManager::Instance()->IsKilling());
    EXPECT_EQ(Body(player).GetColor().a, 0);
    EXPECT_NEAR(player.GetTransform().Position().x, at.x, 0.5f) << "frozen where it died";
    // Still the first load: the restart follows only after the level manager has run its part, in
    // the roughly three seconds stepped next.
    EXPECT_EQ(Count("event scene World1"), 1);
    Step(*engine, 3 * FramesPerSecond + 10);
    EXPECT_EQ(Count("event scene World1"), 2);
}

// Checks the fade at two points: after 15 steps, a quarter of a second, the music is still audible
// and the player active; after 32 steps, just over half a second, both are off.
TEST_F(PlayerDamageTest, LeavingThroughADoorFadesTheMusicOutAndDisablesThePlayer) {
    Start();
    SoundManager& sound = SoundManager::Instance(*engine);
    AudioSource* layers[] = {sound.BackgroundLayer(), sound.FightLayer(), sound.AmbientLayer()};
    Step(*engine, 10);
    // Without this check the test could pass on music that had never been faded in.
    ASSERT_GT(sound.BackgroundLayer()->Volume(), 0.5f) << "faded in when the player came out";
    One()->Exit();
    Step(*engine, 15);
    EXPECT_GT(sound.BackgroundLayer()->Volume(), 0) << "half a second to fade";
    EXPECT_TRUE(One()->IsActiveAndEnabled());
    Step(*engine, 17);
    for (AudioSource* layer : layers) {
        EXPECT_FALSE(layer->IsPlaying());
        EXPECT_EQ(layer->Volume(), 0);
    }
    EXPECT_FALSE(One()->IsActiveAndEnabled());
}

TEST_F(PlayerDamageTest, PlayerTwosDeathOnlyRemovesIt) {
    Start(true);
    CharacterBehavior* two = Two();
    ASSERT_NE(two, nullptr);
    // The Ref turns false once the object is destroyed, so it can be tested after the raw pointer
    // may no longer be used.
    Ref<Object> object = &two->GetObject();
    two->Health = 1;
    // More damage than health left: 3 against 1 must count as an ordinary death.
    two->TakeDamage(3, nullptr, false);
    EXPECT_TRUE(two->BehaviorState.IsDead);
    // The game manager lets go of player two at once, although its object lives on for half a
    // second.
    EXPECT_EQ(Two(), nullptr);
    EXPECT_TRUE(events->Events().empty()) << "no player_death for player two";
    Step(*engine, FramesPerSecond / 2 + 2);
    EXPECT_FALSE(object) << "gone after 0.5 s";
    EXPECT_FALSE(GlobalVariables::TwoPlayer);
    // Longer than the time player one's death needs to reload the scene, so a restart wrongly set
    // off by player two would show up in the count.
    Step(*engine, 5 * FramesPerSecond);
    EXPECT_EQ(Count("event scene World1"), 1) << "the level goes on";
    EXPECT_FALSE(LevelManager::Instance()->IsKilling());
    EXPECT_NE(One(), nullptr);
}

}  // namespace

namespace {

// One side of the spawn point: flip picks the side, offsetX is the expected distance from the
// point and walk the expected move input. The two have opposite signs.
struct RespawnCase {
    const char* name;
    bool flip;
    float offsetX;
    float walk;
};

void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a GoogleTest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RespawnTest : public PlayerDamageTest, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(RespawnTest, PlacesThePlayerBesideTheSpawnPointWalkingOut) {
    const RespawnCase& c = GetParam();
    Start();
    CharacterBehavior& player = *One();
    Object& point = engine->CreateObject("SpawnPoint");
    point.GetTransform().SetPosition({10, DoorY, 0});
    player.Kill();
    // Sets up the state after a death, with controls off and collider disabled, so that the checks
    // below can only pass if the respawn restores both.
    gm().CanMove = false;
    auto* box = player.GetComponent<BoxCollider2D>();
    box->SetEnabled(false);
    player.RespawnAt(point.GetTransform(), c.flip);
    EXPECT_FALSE(player.BehaviorState.IsDead);
    EXPECT_FLOAT_EQ(player.GetTransform().Position().x, 10 + c.offsetX);
    // Three steps are 0.05 s, just short of the 0.0625 s for which the collider stays off; the
    // next two bring it to 0.083 s.
    Step(*engine, 3);
    EXPECT_FALSE(box->Enabled());
    Step(*engine, 2);  // 0.0625 s
    EXPECT_TRUE(box->Enabled());
    EXPECT_EQ(player.HorizontalMove(), c.walk);
    EXPECT_FALSE(gm().CanMove);
    // 23 steps in all, 0.383 s, just past 0.0625 + 0.3 s. Until then the player walks by itself
    // and has no control.
    Step(*engine, 18);  // another 0.3 s
    EXPECT_TRUE(gm().CanMove);
}

// The two rows mirror each other: 0.5 to the right walking left, and 0.5 to the left walking
// right.
INSTANTIATE_TEST_SUITE_P(Sides, RespawnTest,
                         ::testing::Values(RespawnCase{"Unflipped", false, 0.5f, -1},
                                           RespawnCase{"Flipped", true, -0.5f, 1}),
                         [](const ::testing::TestParamInfo<RespawnCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerDamageTest, BoundsApplyTheirSidesInOrderFromWhereThePlayerWas) {
    Start();
    CharacterBehavior& player = *One();
    auto* bounds = player.GetComponent<PlayerBounds>();
    bounds->Above = bounds->Below = bounds->Left = bounds->Right = PlayerBounds::BoundsBehavior::Constrain;
    Rect box = engine->FindWithTag("LevelBounds")->GetComponent<BoxCollider2D>()->Bounds();
    // Half the collider's size: constraining keeps the collider's edge, not its centre, on the
    // boundary.
    Vec2 h = player.GetComponent<BoxCollider2D>()->Size * 0.5f;
    // The character is frozen and Update is called by hand, without an engine step, so nothing but
    // the bounds moves the player.
    gm().FreezeCharacter();
    // Outside the top and the right edge at once, the case in which the order of the sides
    // matters.
    player.GetTransform().SetPosition({box.xMax() + 5, box.yMax() + 5, 0});
    bounds->Update();
    // Above, then Right from the same old position: the right edge wins, y stays outside.
    Vec3 p = player.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, box.xMax() - h.x);
    EXPECT_FLOAT_EQ(p.y, box.yMax() + 5);
    // The first call brought x inside, so now only the top side applies and y is corrected as
    // well.
    bounds->Update();
    p = player.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, box.yMax() - h.y);
    EXPECT_EQ(p.z, 0);
    EXPECT_FALSE(LevelManager::Instance()->IsKilling()) << "constraining kills nobody";
}

TEST_F(PlayerDamageTest, PlayerOneFallingOutBelowIsKilledAndPutBackOnTheEdge) {
    Start();
    CharacterBehavior& player = *One();
    Rect box = engine->FindWithTag("LevelBounds")->GetComponent<BoxCollider2D>()->Bounds();
    float h = player.GetComponent<BoxCollider2D>()->Size.y * 0.5f;
    // Box y is the lower edge, so this is 3 units below the level.
    player.GetTransform().SetPosition({0, box.y - 3, 0});
    Step(*engine);
    EXPECT_TRUE(LevelManager::Instance()->IsKilling());
    // Put back with its feet on the lower edge; the tolerance allows for movement within the same
    // step.
    EXPECT_NEAR(player.GetTransform().Position().y, box.y + h, 0.2f);
}

// Sends player two out to the left, to the right and below in turn. One step must bring it back
// each time, and unlike player one it is not killed for falling out.
TEST_F(PlayerDamageTest, PlayerTwoIsKeptInsideTheLevelBoxOnEverySide) {
    Start(true);
    CharacterBehavior& two = *Two();
    Rect box = engine->FindWithTag("LevelBounds")->GetComponent<BoxCollider2D>()->Bounds();
    Vec2 h = two.GetComponent<BoxCollider2D>()->Size * 0.5f;
    for (Vec2 outside : {Vec2{box.x - 4, DoorY}, Vec2{box.xMax() + 4, DoorY}, Vec2{0, box.y - 4}}) {
        two.GetTransform().SetPosition({outside, 0});
        Step(*engine);
        Vec3 p = two.GetTransform().Position();
        EXPECT_GE(p.x, box.x + h.x - 0.01f);
        EXPECT_LE(p.x, box.xMax() - h.x + 0.01f);
        EXPECT_GE(p.y, box.y + h.y - 0.5f);
    }
    EXPECT_FALSE(LevelManager::Instance()->IsKilling());
}

// The death by damage comes first, then the body is moved into the zone. Two steps are far less
// than the 1.667 s after which that death calls the level manager itself, so IsKilling could be
// true here only because of the zone.
TEST_F(PlayerDamageTest, KillZoneIgnoresADeadPlayer) {
    Start();
    CharacterBehavior& player = *One();
    engine->Instantiate("Obstacles/KillZone", {20, 0, 0});
    player.Health = 1;
    player.TakeDamage(1, nullptr, false);
    player.GetTransform().SetPosition({20, 0, 0});
    Step(*engine, 2);
    EXPECT_FALSE(LevelManager::Instance()->IsKilling()) << "the death runs its own course";
}

class OffScreenTest : public PlayerDamageTest {
protected:
    // Far to the right of player one, outside the camera's view but inside the level box.
    void SendTwoAway() {
        // Measured from player one, as the camera follows that player.
        Two()->GetTransform().SetPosition({One()->GetTransform().Position().x + 60, DoorY, 0});
        Step(*engine, 2);
    }
};

TEST_F(OffScreenTest, PlayerTwoOffScreenForFiveSecondsIsBeamedBackBesidePlayerOne) {
    Start(true);
    // Tells the old object from its replacement: Two() alone can't show that the player was made
    // anew.
    Ref<Object> first = &Two()->GetObject();
    SendTwoAway();
    // With the two steps of SendTwoAway this is 292, just under the 300 of five seconds; the 20
    // steps that follow take it to 312.
    Step(*engine, 5 * FramesPerSecond - 10);
    EXPECT_TRUE(first) << "not yet";
    Step(*engine, 20);
    EXPECT_FALSE(first);
    ASSERT_NE(Two(), nullptr) << "a new player two";
    EXPECT_NEAR(Two()->GetTransform().Position().x, One()->GetTransform().Position().x, 0.5f);
    EXPECT_TRUE(GlobalVariables::TwoPlayer);
}

TEST_F(OffScreenTest, PlayerTwoBackOnScreenWithinFiveSecondsStays) {
    Start(true);
    Ref<Object> first = &Two()->GetObject();
    SendTwoAway();
    // Three seconds away and then four back: the total passes five seconds, so a return that
    // wasn't called off would strike within this test.
    Step(*engine, 3 * FramesPerSecond);
    Two()->GetTransform().SetPosition(One()->GetTransform().Position());
    Step(*engine, 4 * FramesPerSecond);
    EXPECT_TRUE(first);
    // The same component as before, so player two was neither replaced nor registered anew.
    EXPECT_EQ(Two(), first.Get()->GetComponent<CharacterBehavior>());
}

// Player two gone while its return was pending, then joining again: the old return must not
// take the new player two away.
TEST_F(OffScreenTest, ADeadOrDepartedPlayerTwoNeverComesBackByItself) {
    // Runs both ways of losing player two in one test, each on a new engine, so that no pending
    // routine from the first case reaches the second.
    for (bool dies : {true, false}) {
        // Adds the current case to any failure message inside the loop.
        SCOPED_TRACE(dies ? "died" : "left");
        SetUpEngine();
        Start(true);
        SendTwoAway();
        // Player two has now been away for 62 steps, so its return is pending but not yet due.
        Step(*engine, FramesPerSecond);
        if (dies) {
            Two()->Health = 1;
            Two()->TakeDamage(1, nullptr, false);
        } else {
            gm().StartRoutine(gm().BeamOut(0, false));  // the leave button
        }
        // Lets the removal finish while the old return is still pending, at about 122 of its 300
        // steps.
        Step(*engine, FramesPerSecond);
        EXPECT_EQ(Two(), nullptr);
        gm().StartRoutine(gm().BeamIn(0));  // joins again, beside player one
        Step(*engine, 2);
        ASSERT_NE(Two(), nullptr);
        // Follows the new object, which a late return of the old player would replace.
        Ref<Object> again = &Two()->GetObject();
        // Goes well past the time at which the old return was due. The new player two stands
        // beside player one and is on screen, so it has no return of its own to mix up with it.
        Step(*engine, 5 * FramesPerSecond);
        EXPECT_TRUE(again) << "the old return took the new player two";
        EXPECT_EQ(Two(), again.Get()->GetComponent<CharacterBehavior>());
    }
}

}  // namespace
