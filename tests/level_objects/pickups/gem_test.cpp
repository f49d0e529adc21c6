// Gems and coins on the real templates: the points of each type, collecting placed and thrown
// gems, special gems with their hints and saved entries, gems thrown to a boss, the burst
// spawners, the respawn, the magic rings, the gem stream and the item thrower.
#include <gtest/gtest.h>

#include "enemies/bosses/boss.h"
#include "game/chat/chat_box.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/check_point.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/pickups/gems_in_out.h"
#include "level_objects/pickups/magic_ring.h"
#include "level_objects/pickups/popper.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/light_2d.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

// Notes the mode at the call itself, not when the returned routine gets to run, then hands over to
// the real chat, so the hint still goes its usual way.
class RecordingChat : public ChatBox {
public:
    std::vector<SpeakMode> Started;
    Routine ChatStart(float delay, SpeakMode mode) override {
        Started.push_back(mode);
        return ChatBox::ChatStart(delay, mode);
    }
};

struct PointsCase {
    const char* name;
    int type;
    bool isStatic;
    bool half;
    int points;
    int animatorType;
};

class GemPointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(GemPointsTest, TypeCodeGivesPointsAndAnimatorType) {
    const PointsCase& c = GetParam();
    EXPECT_EQ(Gem::PointsFor(c.type, c.isStatic, c.half), c.points);
    EXPECT_EQ(Gem::AnimatorTypeFor(c.type), c.animatorType);
}

// Placed gems pay 84 - type but never below 1: 72 pays 12, while 84 and 90 pay 1. A thrown 72 pays
// 5, and past half 2.5 rounds up to 3. The big ones have amounts of their own, halved in the same
// way: 70 becomes 35. The animator type is type - 69, so 72 gives 3 and 2 gives -67, with 68, 69,
// 75 and 76 as exceptions.
INSTANTIATE_TEST_SUITE_P(
    Types, GemPointsTest,
    ::testing::Values(PointsCase{"Placed72", 72, true, false, 12, 3}, PointsCase{"Thrown72", 72, false, false, 5, 3},
                      PointsCase{"Thrown72PastHalf", 72, false, true, 3, 3},
                      PointsCase{"Placed84BaseZeroPaysOne", 84, true, false, 1, 15},
                      PointsCase{"PlacedAbove84NeverCosts", 90, true, false, 1, 21},
                      PointsCase{"Big68", 68, true, false, 70, 8}, PointsCase{"Big68PastHalf", 68, false, true, 35, 8},
                      PointsCase{"Big69", 69, false, false, 90, 9}, PointsCase{"Big75PastHalf", 75, true, true, 25, 7},
                      PointsCase{"Special76", 76, true, false, 8, 6}, PointsCase{"MiniGem2", 2, false, false, 5, -67}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GemColorTest, AnimatorTypesMapToTheNamedColours) {
    const Color expected[] = {Color::White(), Color::Blue(),  Color::Green(), Color::Yellow(), Color::Blue(),
                              Color::Red(),   Color::Green(), Color::White(), Color::Yellow(), Color::Red()};
    for (int t = 0; t < 10; ++t) EXPECT_EQ(Gem::getColor(t), expected[t]) << "type " << t;
    // A number below the table falls back to white. Such input is real: the mini gem's code 2
    // leads to animator type -67.
    EXPECT_EQ(Gem::getColor(-3), Color::White());
}

class GemTest : public ::testing::Test {
protected:
    // The recording chat must sit behind gui.ChatBar, or the tests would not see the hints. The
    // floor's top lies at y = -1 (centre -1.5, height 1). The last step lets the new components
    // start before a test touches them.
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        engine = MakeEngine();
        trace = std::make_unique<TraceRecorder>(*engine);
        manager = &engine->CreateObject("GameManagers").AddComponent<GameManager>();
        Object& hud = engine->CreateObject("HUD");
        auto& gui = hud.AddComponent<GUIManager>();
        chat = &hud.AddComponent<RecordingChat>();
        gui.ChatBar = chat;
        Object& floor = engine->CreateObject("Floor");
        floor.SetLayer(Layers::Platforms);
        floor.GetTransform().SetPosition({0, -1.5f, 0});
        floor.AddComponent<BoxCollider2D>().Size = {400, 1};
        one = SpawnPlayer("PlayableCharacters/Dez", {0, 0});
        manager->Player = one;
        Step(*engine);
    }
    void TearDown() override { trace.reset(); }

    CharacterBehavior* SpawnPlayer(const char* path, Vec2 at) {
        return engine->Instantiate(path, {at, 0})->GetComponent<CharacterBehavior>();
    }

    // A gem as the level builder places it.
    Gem* Place(const char* path, int frame, Vec2 at) {
        Object* o = engine->Instantiate(path, {at, 7});
        Gem* gem = o->GetComponent<Gem>();
        // Set first, so that Init runs on a gem already marked as placed; a test below expects its
        // collider to be on right after this helper returns.
        gem->IsStatic = true;
        gem->Init(frame);
        return gem;
    }

    int Count(std::string_view templatePath) const {
        int n = 0;
        for (Object* o : AllOf(templatePath)) n += o ? 1 : 0;
        return n;
    }
    // Searches by component, so a template is found only if it carries a Gem, a MagicRing or an
    // Animator. The Animator pass is for plain effects such as FX/GemPickup; it leaves out objects
    // with a Gem, which the first pass has already listed.
    std::vector<Object*> AllOf(std::string_view templatePath) const {
        std::vector<Object*> out;
        for (Gem* g : engine->FindObjectsOfType<Gem>())
            if (g->GetObject().TemplatePath() == templatePath) out.push_back(&g->GetObject());
        for (MagicRing* r : engine->FindObjectsOfType<MagicRing>())
            if (r->GetObject().TemplatePath() == templatePath) out.push_back(&r->GetObject());
        for (Animator* a : engine->FindObjectsOfType<Animator>())
            if (a->GetObject().TemplatePath() == templatePath && !a->GetObject().GetComponent<Gem>())
                out.push_back(&a->GetObject());
        return out;
    }
    // Runs until the points stop changing (the gauge's count has finished too).
    void Settle(int frames = 600) { Step(*engine, frames); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceRecorder> trace;
    // These point into objects that the engine holds, so they are valid only while the engine and
    // the object live.
    GameManager* manager = nullptr;
    RecordingChat* chat = nullptr;
    CharacterBehavior* one = nullptr;
};

TEST_F(GemTest, PlacedGemPaysItsPointsOnTouchAndSwitchesOff) {
    Gem* gem = Place("Items/Gem", 72, {0, 0});
    EXPECT_EQ(gem->GetComponent<Animator>()->GetInteger("Type"), 3);
    EXPECT_TRUE(gem->GetComponent<CircleCollider2D>()->Enabled()) << "a placed gem is collectable at once";
    Step(*engine, 2);
    EXPECT_FALSE(gem->GetObject().ActiveSelf());
    // The whole 84 - 72 = 12 is in the points right away; only the gauge is still counting.
    EXPECT_EQ(manager->Points(), 12);
    EXPECT_TRUE(manager->IsRoutineRunning(manager->AddRoutine)) << "the gauge counts up";
}

TEST_F(GemTest, MeleeChargeAddsInstantly) {
    Gem* gem = Place("Items/Gem", 70, {30, 0});
    one->BehaviorState.MeleeEnergized = true;
    // The gem lies 30 away, so the touch is made by calling the trigger by hand with the player's
    // collider. Frame 70 pays 84 - 70 = 14.
    gem->GetComponent<Coin>()->OnTriggerEnter2D(*one->GetComponent<BoxCollider2D>());
    EXPECT_EQ(manager->Points(), 14);
    EXPECT_FALSE(manager->IsRoutineRunning(manager->AddRoutine)) << "no count while charging";
}

TEST_F(GemTest, PickupEffectRemovesItself) {
    Place("Items/Gem", 70, {0, 0});
    Step(*engine, 2);
    EXPECT_EQ(Count("FX/GemPickup"), 1);
    Step(*engine, 30);
    EXPECT_EQ(Count("FX/GemPickup"), 0);
}

TEST_F(GemTest, SpecialGemCountsOpensTheFirstHintAndIsSavedOutsideBonusLevels) {
    Gem* gem = Place("Items/SpecialGem", 76, {0, 0});
    // Set before the first step, because the touch in that step writes the saved entry with this
    // index.
    gem->GetComponent<Coin>()->SaveIndex = 1;
    Step(*engine, 2);
    EXPECT_EQ(manager->SpecialPoints(), 1);
    ASSERT_EQ(chat->Started.size(), 1u);
    EXPECT_EQ(chat->Started[0], ChatBox::SpeakMode::SpecialGems);
    EXPECT_TRUE(LevelVariables::specialGemState[1]);

    Gem* second = Place("Items/SpecialGem", 76, {0, 0});
    second->GetComponent<Coin>()->SaveIndex = 2;
    Step(*engine, 2);
    EXPECT_EQ(manager->SpecialPoints(), 2);
    EXPECT_EQ(chat->Started.size(), 1u) << "only exactly 1 and 200 open a hint";
}

TEST_F(GemTest, TwoHundredthSpecialGemOpensTheMaxHint) {
    // One below the mark, so that the single gem placed next makes exactly 200.
    manager->SetSpecialPoints(199);
    Place("Items/SpecialGem", 76, {0, 0});
    Step(*engine, 2);
    ASSERT_EQ(chat->Started.size(), 1u);
    EXPECT_EQ(chat->Started[0], ChatBox::SpeakMode::SpecialGemsMax);
}

TEST_F(GemTest, SpecialGemInABonusLevelCountsButIsNotSaved) {
    // Makes this a bonus level; the next SetUp resets it. The gem still gets a valid SaveIndex, so
    // the entry stays false because of the level alone.
    GlobalVariables::ForceLevelNumber = 1002;
    Place("Items/SpecialGem", 76, {0, 0})->GetComponent<Coin>()->SaveIndex = 0;
    Step(*engine, 2);
    EXPECT_EQ(manager->SpecialPoints(), 1);
    EXPECT_FALSE(LevelVariables::specialGemState[0]);
}

TEST_F(GemTest, RespawnSwitchesCollectedGemsBackOnButNotSpecialOnes) {
    Gem* gem = Place("Items/Gem", 70, {0, 0});
    Gem* special = Place("Items/SpecialGem", 76, {0, 0});
    Step(*engine, 2);
    ASSERT_FALSE(gem->GetObject().ActiveSelf());
    ASSERT_FALSE(special->GetObject().ActiveSelf());
    // The respawn handler is called directly with a bare checkpoint, so only the coin's own
    // decision is under test.
    auto& checkpoint = engine->CreateObject("Check").AddComponent<CheckPoint>();
    gem->GetComponent<Coin>()->onPlayerRespawnInThisCheckpoint(checkpoint, *one);
    special->GetComponent<Coin>()->onPlayerRespawnInThisCheckpoint(checkpoint, *one);
    EXPECT_TRUE(gem->GetObject().ActiveSelf());
    EXPECT_FALSE(special->GetObject().ActiveSelf()) << "a special gem counts once";
}

TEST_F(GemTest, GemForABossPassesThroughPlayersAndVanishesIntoTheBoss) {
    // The boss must exist before the gem's Init, which picks its target. The kinematic body keeps
    // it in place. The gem starts on top of player one, so passing through is tested from the
    // first frame.
    Object& boss = engine->CreateObject("Boss");
    boss.SetTag("Boss");
    boss.GetTransform().SetPosition({6, 0, 0});
    boss.AddComponent<Boss>();
    boss.AddComponent<BoxCollider2D>().Size = {2, 2};
    boss.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;

    Object* o = engine->Instantiate("Items/GemBoss", {0, 0, 0});
    Gem* gem = o->GetComponent<Gem>();
    gem->Init(72);
    EXPECT_EQ(gem->Target(), &boss);
    gem->StartRoutine(gem->Collect(0.1f, false));
    Step(*engine, 30);
    EXPECT_TRUE(o->ActiveSelf()) << "still flying past player one";
    EXPECT_FALSE(o->GetComponent<Coin>()->CollidesWithPlayer);
    Settle(300);
    EXPECT_FALSE(o->ActiveSelf()) << "reached the boss";
    EXPECT_EQ(manager->Points(), 0);
}

TEST_F(GemTest, ThrownGemsFlyHomeToPlayerOne) {
    Object& source = engine->CreateObject("Crate");
    source.GetTransform().SetPosition({8, 2, 0});
    Gem::popIntoGems(source, 5);
    EXPECT_EQ(Count("Items/Gem"), 5);
    for (Object* o : AllOf("Items/Gem")) EXPECT_EQ(o->GetComponent<Gem>()->Target(), &one->GetObject());
    Step(*engine, 30);
    EXPECT_EQ(manager->Points(), 0) << "not collectable while thrown";
    Settle(900);
    EXPECT_EQ(Count("Items/Gem"), 0);
    // Five thrown gems at 5 each. One paid past half would bring only 3, so 25 also shows that all
    // came home early enough.
    EXPECT_EQ(manager->Points(), 25);
}

TEST_F(GemTest, ThrownGemGoesToANearerHurtPlayerTwo) {
    GlobalVariables::TwoPlayer = true;
    CharacterBehavior* two = SpawnPlayer("PlayableCharacters/Rorez", {10, 0});
    manager->PlayerTwo = two;
    Step(*engine);
    struct Case {
        int health;
        Object* expected;
    } cases[] = {{4, &two->GetObject()}, {5, &one->GetObject()}};
    for (const Case& c : cases) {
        two->Health = c.health;
        // The gem appears 1 from player two and 9 from player one, so nearness favours player two
        // in both cases. Only the health differs: 4 sends the gem there, 5 leaves it to player
        // one.
        Object* o = engine->Instantiate("Items/Gem", {9, 0, 0});
        o->GetComponent<Gem>()->Init(70);
        EXPECT_EQ(o->GetComponent<Gem>()->Target(), c.expected) << "player two's health " << c.health;
    }
}

TEST_F(GemTest, HealthBubbleGoesToPlayerTwoOnlyWhenItsHealthFractionIsLower) {
    GlobalVariables::TwoPlayer = true;
    CharacterBehavior* two = SpawnPlayer("PlayableCharacters/Rorez", {-10, 0});
    manager->PlayerTwo = two;
    Step(*engine);
    one->Health = 3;
    one->BehaviorParameters().MaxHealth = 6;  // a half
    struct Case {
        int twoHealth;
        Object* expected;
    } cases[] = {{2, &two->GetObject()}, {3, &one->GetObject()}};  // 2/5 < 1/2; 3/5 is not
    // In the second case both players have 3 health, so plain numbers could not decide it; 3/5 is
    // above 3/6, and the bubble goes to player one.
    for (const Case& c : cases) {
        two->Health = c.twoHealth;
        Object& source = engine->CreateObject("Pot");
        Gem::popIntoHealth(source, 1);
        Object* bubble = AllOf("Items/HealthBubble").back();
        EXPECT_EQ(bubble->GetComponent<Gem>()->Target(), c.expected) << "player two's health " << c.twoHealth;
        // Removed and stepped away, so that back() finds the next round's own bubble.
        engine->Destroy(*bubble);
        Step(*engine);
    }
}

TEST_F(GemTest, HealthBubbleHealsUpToTheCapacityAndClearsSlowDamage) {
    one->BehaviorParameters().MaxHealth = 5;
    // Health 3 rises to 4, while 5 is already the capacity and stays 5. The slow damage is cleared
    // in both cases, so a bubble helps even at full health.
    for (auto [before, after] : {std::pair{3, 4}, std::pair{5, 5}}) {
        one->Health = before;
        one->PartialDamage = 0.6f;
        Object* bubble = engine->Instantiate("Items/HealthBubble", one->GetTransform().Position());
        bubble->GetComponent<CircleCollider2D>()->SetEnabled(true);  // touchable at once
        Step(*engine, 3);
        EXPECT_EQ(one->Health, after) << "from " << before;
        EXPECT_EQ(one->PartialDamage, 0) << "from " << before;
        EXPECT_FALSE(bubble->ActiveSelf()) << "collected";
    }
}

TEST_F(GemTest, HurtPlayerBurstsMiniGemsThatComeBack) {
    // The player is the source here, so the mini gems start where it stands and would be collected
    // at once if they could touch it.
    Gem::popIntoMiniGems(one->GetObject(), 5);
    auto minis = AllOf("Items/MiniGem");
    ASSERT_EQ(minis.size(), 5u);
    for (Object* o : minis) EXPECT_FALSE(o->GetComponent<Coin>()->CollidesWithPlayer);
    Step(*engine, 30);
    EXPECT_EQ(manager->Points(), 0) << "they pass through the player at first";
    Step(*engine, 40);
    for (Object* o : AllOf("Items/MiniGem")) EXPECT_TRUE(o->GetComponent<Coin>()->CollidesWithPlayer);
    Settle(900);
    EXPECT_EQ(Count("Items/MiniGem"), 0);
    EXPECT_EQ(manager->Points(), 25);
    EXPECT_EQ(Count(Gem::SparkleTemplate), 0) << "the sparkles have removed themselves";
}

TEST_F(GemTest, SpawnersDoNothingWithoutPlayerOneForMiniGemsOrForNoCount) {
    Object& source = engine->CreateObject("Source");
    Gem::popIntoGems(source, 0);
    Gem::popIntoShards(source, -2);
    EXPECT_EQ(Count("Items/Gem") + Count("Items/Shard"), 0);
    // Only the manager's reference is cleared; the character itself stays in the scene, and still
    // no mini gems may come.
    manager->Player.Reset();
    Gem::popIntoMiniGems(source, 5);
    EXPECT_EQ(Count("Items/MiniGem"), 0);
}

TEST_F(GemTest, LightAndHaloTakeTheTypeColour) {
    // A hand-made template with just the parts that take the colour. The controller has to declare
    // Type, the parameter a gem's code is turned into. The halo is a child, so it is the second
    // SpriteRenderer, index 1, after the root's own.
    engine->RegisterTemplate("Test/LitGem", [](Object& root) {
        root.AddComponent<SpriteRenderer>();
        auto controller = std::make_shared<AnimatorController>("Gem");
        controller->AddParameter("Type", AnimatorParameterType::Int);
        root.AddComponent<Animator>().SetController(controller);
        root.GetEngine().CreateObject("Halo", &root).AddComponent<SpriteRenderer>();
        root.AddComponent<Light2D>();
        root.AddComponent<Gem>();
        root.AddComponent<Coin>();
    });
    Gem* gem = engine->Instantiate("Test/LitGem", {30, 0, 0})->GetComponent<Gem>();
    gem->Init(74);  // animator type 5, red
    auto* light = gem->GetComponent<Light2D>();
    EXPECT_EQ(light->LightColor, Color::Red());
    EXPECT_EQ(light->Intensity, 2);
    EXPECT_EQ(light->Radius, 12);
    EXPECT_EQ(gem->GetObject().GetNthComponentInChildren<SpriteRenderer>(1)->GetColor(), (Color{1, 0, 0, 0.25f}));
}

TEST_F(GemTest, GemWhoseTargetIsGoneTurnsToPlayerOneOrGoes) {
    Object& decoy = engine->CreateObject("Decoy");
    Object* o = engine->Instantiate("Items/Gem", {20, 0, 0});
    Gem* gem = o->GetComponent<Gem>();
    gem->SetTarget(&decoy);
    engine->Destroy(decoy);
    Step(*engine, 2);
    EXPECT_EQ(gem->Target(), &one->GetObject());
    // The manager's reference, the character and the gem's target all go, so nothing is left to
    // fly to and the gem is removed.
    manager->Player.Reset();
    engine->Destroy(one->GetObject());
    gem->SetTarget(nullptr);
    Step(*engine, 2);
    EXPECT_EQ(Count("Items/Gem"), 0);
}

TEST_F(GemTest, MagicRingsFlyOutFlashAndAreRemoved) {
    one->StartRoutine(Gem::popIntoMagic(&one->GetObject(), 0.467f));
    // 0.467 s is 28.02 frames, so after 27 nothing is out and after 29 all eight rings are.
    Step(*engine, 27);
    EXPECT_EQ(Count(Gem::MagicRingTemplate), 0);
    Step(*engine, 2);
    auto rings = AllOf(Gem::MagicRingTemplate);
    ASSERT_EQ(rings.size(), 8u);
    Vec3 at = one->GetTransform().Position();
    // The rings are expected in this order, the four straight ones first and the diagonals after.
    // The distance check relies on it: rings 0 to 3 are about 2 away, rings 4 to 7 still near the
    // centre.
    const Vec2 directions[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int i = 0; i < 8; ++i) {
        auto* ring = rings[i]->GetComponent<MagicRing>();
        EXPECT_EQ(ring->Direction, directions[i]);
        float away = Vec2::Distance(rings[i]->GetTransform().Position().xy(), at.xy());
        EXPECT_NEAR(away, i < 4 ? 2 : 0, 0.5f) << "ring " << i;
    }
    EXPECT_TRUE(rings[0]->GetComponentInChildren<SpriteRenderer>()->IsSilhouette()) << "flashing";
    // 120 frames for the 2 s of flashing, with 5 to spare.
    Step(*engine, 125);
    EXPECT_EQ(Count(Gem::MagicRingTemplate), 0) << "gone after their 2 s of flashing";
}

TEST_F(GemTest, PopperWithoutItemsLogsAndThrowsNothing) {
    auto& popper = engine->CreateObject("Popper").AddComponent<Popper>();
    popper.Count = 3;
    popper.Pop();
    EXPECT_NE(trace->Text().find("has no items"), std::string::npos);
}

TEST_F(GemTest, PopperAtFullOddsAlwaysThrowsItsOnlyItem) {
    Object& o = engine->CreateObject("Popper");
    o.GetTransform().SetPosition({12, 3, 0});
    auto& popper = o.AddComponent<Popper>();
    popper.Item = {"Items/Gem"};
    popper.Count = 6;
    // Pop is not called here: the popper goes off by itself on its first step.
    Step(*engine);
    EXPECT_EQ(Count("Items/Gem"), 6);
    // rfind from position 0 can match only at the start, so each name must begin with PopItem.
    for (Object* gem : AllOf("Items/Gem")) EXPECT_EQ(gem->Name().rfind("PopItem", 0), 0u);
}

TEST_F(GemTest, GemStreamDriftsRightAndTheSinkSwallowsIt) {
    Object& source = engine->CreateObject("Source");
    source.GetTransform().SetPosition({40, 5, 0});
    source.AddComponent<GemsInOut>().In = false;
    // 2.25 s are 135 frames, and one more lets the first gem appear. It starts 1 to the right of
    // the source, at 40 + 1 = 41.
    Step(*engine, 136);  // 2.25 s
    auto minis = AllOf("Items/MiniGem");
    ASSERT_EQ(minis.size(), 1u);
    Vec3 start = minis[0]->GetTransform().Position();
    EXPECT_NEAR(start.x, 41, 0.05f);
    Step(*engine, 60);
    EXPECT_NEAR(minis[0]->GetTransform().Position().x - start.x, 0.75f, 0.05f);

    Object& sink = engine->CreateObject("Sink");
    sink.GetTransform().SetPosition(minis[0]->GetTransform().Position());
    sink.AddComponent<GemsInOut>();
    auto& mouth = sink.AddComponent<BoxCollider2D>();
    mouth.IsTrigger = true;
    // The mouth is centred on the gem and reaches 1.5 each way. At 0.75 a second the gem drifts
    // 1.125 in the 1.5 s before its removal, so it does not leave the mouth on its own.
    mouth.SetSize({3, 3});
    // A Ref turns false once its object is destroyed, where the raw pointer in minis would be left
    // dangling.
    Ref<Object> swallowed = minis[0];
    // 80 frames fall short of the 90 that make 1.5 s; the 20 after them go past it.
    Step(*engine, 80);
    EXPECT_TRUE(swallowed);
    Step(*engine, 20);
    EXPECT_FALSE(swallowed) << "1.5 s after it entered";
}

}  // namespace
