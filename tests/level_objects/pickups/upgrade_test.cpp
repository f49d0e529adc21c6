// Upgrade parts, health packs, weapon and slow-motion pickups and bonus blocks on their real
// templates: what each gives, in what order, once per level, and the time scale the slow
// motion leaves behind whatever the pause did meanwhile.
#include <gtest/gtest.h>

#include "game/hud/gui_manager.h"
#include "game/level/check_point.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/bonus_block.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/part.h"
#include "level_objects/pickups/time_modifier.h"
#include "level_objects/volumes/hidden_area.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "player/character_shoot.h"
#include "player/weapon.h"
#include "support/level_object_arena.h"

using namespace platform;
using namespace game;
using testing_support::LevelObjectArena;
using testing_support::Step;

namespace {

// One row per upgrade mode: the suffix for the test's name, the template to place, and the chat
// hint that the part must ask for.
struct PartCase {
    const char* name;
    const char* path;
    ChatBox::SpeakMode hint;
};
// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class PartTest : public ::testing::TestWithParam<PartCase> {};

// Each part gives its upgrade to player one even when player two touches it, and the hint,
// the pose, the effect and the event follow the upgrade.
TEST_P(PartTest, GivesItsUpgradeToPlayerOneThenHintsPosesAndReports) {
    const PartCase& c = GetParam();
    LevelObjectArena arena;
    CharacterBehavior& two = arena.SpawnPlayerTwo({20, 0});
    // Both players start with low health, so the heal in the MaxHealth case shows: two goes from 2
    // to 5, one from 3 to the new maximum.
    two.Health = 2;
    CharacterBehavior& one = *arena.one;
    // Set beforehand so that the later check for false proves the pickup cleared it.
    one.BehaviorState.MeleeEnergized = true;
    one.Health = 3;
    // p is a reference to the live parameters, so later reads see the upgrade. The old limits are
    // therefore copied out before the part is touched.
    CharacterBehaviorParameters& p = one.BehaviorParameters();
    const int maxHealth = p.MaxHealth, maxGems = p.MaxGems;
    CharacterShoot& gun = *one.shoot();

    // What had happened when the hint was asked for and when the event went out.
    bool upgradedBeforeHint = false, effectBeforeEvent = false, posingBeforeEvent = false;
    // Runs at the moment the hint is asked for. The four modes share this callback, so it accepts
    // whichever trace its mode leaves: a changed health or gem limit, weapon level 1, or melee
    // allowed.
    arena.chat->OnStart = [&](ChatBox::SpeakMode) {
        upgradedBeforeHint = LevelVariables::partFound && (p.MaxHealth != maxHealth || p.MaxGems != maxGems ||
                                                           p.MaxWeapon == 1 || one.BehaviorState.CanMelee);
    };
    RecordingAnalyticsSink events(*arena.engine);
    // The recorder above keeps the events for later; this second sink looks at the arena while the
    // event is being sent, which is the only time the order of effect, pose and event can be seen.
    int sink = Analytics::Of(*arena.engine).AddSink([&](const AnalyticsEvent& e) {
        if (e.name != "upgrade_found") return;
        effectBeforeEvent = arena.Count("FX/PartBurst") == 1;
        posingBeforeEvent = !arena.manager->CanMove;
    });
    // Movement is allowed first, so finding it off inside the sink can only come from the pickup.
    arena.manager->CanMove = true;

    Object& part = arena.Place(c.path, {0, 4});
    Step(*arena.engine);
    arena.Enter(part, two);
    // The sink writes to locals that are destroyed before the arena, so it comes off as soon as
    // the touch is over.
    Analytics::Of(*arena.engine).RemoveSink(sink);

    EXPECT_TRUE(LevelVariables::partFound);
    EXPECT_FALSE(one.BehaviorState.MeleeEnergized);
    // An assertion that stops the test, because the next line indexes the first entry and an empty
    // list would be read out of bounds. The event count below is guarded the same way.
    ASSERT_EQ(arena.chat->Started.size(), 1u);
    EXPECT_EQ(arena.chat->Started[0], c.hint);
    EXPECT_TRUE(upgradedBeforeHint);
    EXPECT_TRUE(effectBeforeEvent);
    EXPECT_TRUE(posingBeforeEvent) << "the power-up pose freezes the players";
    EXPECT_TRUE(one.animator()->GetBool("Powerup"));
    EXPECT_FALSE(part.ActiveSelf());

    ASSERT_EQ(events.Events().size(), 1u);
    const AnalyticsEvent& e = events.Events()[0];
    // std::get throws if the value holds another type, so these lines pin the type of each
    // property as well as its value. For the elapsed time only its presence is checked.
    EXPECT_EQ(std::get<int>(*e.Find("level")), GlobalVariables::LevelIndex);
    EXPECT_EQ(std::get<int>(*e.Find("world")), 1);
    EXPECT_EQ(std::get<std::string>(*e.Find("type")), Part::UpgradeName(part.GetComponent<Part>()->UpgradeType));
    EXPECT_NE(e.Find("time_elapsed"), nullptr);

    // The part is switched off by now but not destroyed, so its mode can still be read to choose
    // which gains to check.
    switch (part.GetComponent<Part>()->UpgradeType) {
        case Part::UpgradeMode::MaxHealth:
            EXPECT_EQ(p.MaxHealth, maxHealth + 1);
            EXPECT_EQ(one.Health, maxHealth + 1) << "a full heal to the new maximum";
            EXPECT_EQ(two.Health, 5);
            break;
        case Part::UpgradeMode::MaxGems:
            EXPECT_EQ(p.MaxGems, maxGems + 100);
            // The part brings 50 gems along with the 100 of extra capacity.
            EXPECT_EQ(arena.manager->Points(), 50);
            break;
        case Part::UpgradeMode::MaxWeapon:
            EXPECT_EQ(p.MaxWeapon, 1);
            EXPECT_EQ(gun.WeaponIndex, 1);
            EXPECT_EQ(gun.MaxWeaponIndex, 1);
            break;
        case Part::UpgradeMode::EnableMelee:
            // Melee is the shared upgrade: both players must have it, although only one of them
            // touched the part.
            EXPECT_TRUE(one.BehaviorState.CanMelee);
            EXPECT_TRUE(two.BehaviorState.CanMelee);
            break;
    }
}

// The last argument names each instance after its row, giving for example Modes/PartTest with the
// ending /MaxGems. Names must be unique and made of letters, digits and underscores, so a new row
// needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Modes, PartTest,
                         ::testing::Values(PartCase{"MaxHealth", "Items/PartMaxHealth", ChatBox::SpeakMode::MoreHealth},
                                           PartCase{"MaxGems", "Items/PartMaxGems", ChatBox::SpeakMode::MoreGems},
                                           PartCase{"MaxWeapon", "Items/PartMaxWeapon", ChatBox::SpeakMode::MoreDamage},
                                           PartCase{"EnableMelee", "Items/PartEnableMelee",
                                                    ChatBox::SpeakMode::NewMelee}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PartRulesTest, GemsComeAfterTheLargerCapacitySoTheyAreNotCut) {
    LevelObjectArena arena;
    const int capacity = arena.one->BehaviorParameters().MaxGems;
    // Ten below the limit leaves room for only 10 of the 50 gems. With a capacity of 100, the
    // count goes from 90 to 140, which fits under the new limit of 200; adding the gems before
    // raising the limit would stop at 100.
    arena.manager->SetPoints(capacity - 10);
    Object& part = arena.Place("Items/PartMaxGems", {0, 4});
    arena.Enter(part, *arena.one);
    EXPECT_EQ(arena.manager->Points(), capacity + 40);
}

TEST(PartRulesTest, WeaponLevelStaysAtTheGunsLastWeaponAndIsSelectedAgain) {
    LevelObjectArena arena;
    CharacterShoot& gun = *arena.one->shoot();
    const int last = gun.LastWeaponIndex();
    // The level is already at its top, so one more part must not push it past the end of the gun's
    // weapon list. Weapon 0 is put in hand first, so that the switch back to the last weapon can
    // be seen.
    arena.one->BehaviorParameters().MaxWeapon = last;
    gun.ChangeWeapon(gun.Weapons[0]);
    Object& part = arena.Place("Items/PartMaxWeapon", {0, 4});
    arena.Enter(part, *arena.one);
    EXPECT_EQ(arena.one->BehaviorParameters().MaxWeapon, last);
    EXPECT_EQ(gun.MaxWeaponIndex, last);
    ASSERT_NE(gun.CurrentWeapon(), nullptr);
    EXPECT_EQ(gun.CurrentWeapon()->GetObject().TemplatePath(), gun.Weapons[static_cast<std::size_t>(last)]);
}

TEST(PartRulesTest, OnlyTheFirstPartOfALevelCountsAndOnlyForAController) {
    LevelObjectArena arena;
    Object& first = arena.Place("Items/PartMaxHealth", {0, 4});
    Object& second = arena.Place("Items/PartMaxHealth", {0, 8});
    Object& stranger = arena.engine->CreateObject("Crate");
    stranger.AddComponent<BoxCollider2D>();
    // The trigger callback is called by hand on each component, because arena.Enter is used with
    // characters and this crate has only a collider.
    for (auto& c : first.Components()) c->OnTriggerEnter2D(*stranger.GetComponent<BoxCollider2D>());
    EXPECT_TRUE(first.ActiveSelf()) << "no controller, no pickup";
    // The limit is read before either part is taken. Two touches must then raise it by exactly 1,
    // not 2, since the first one uses up the level's single upgrade.
    const int maxHealth = arena.one->BehaviorParameters().MaxHealth;
    arena.Enter(first, *arena.one);
    arena.Enter(second, *arena.one);
    EXPECT_EQ(arena.one->BehaviorParameters().MaxHealth, maxHealth + 1);
    EXPECT_TRUE(second.ActiveSelf()) << "a second part in the level stays untouched";
}

// Every part but the melee one hides behind its world's cover, which a player reveals.
TEST(PartRulesTest, NonMeleePartsSpawnTheirWorldsHiddenAreaWhichFadesWhenEntered) {
    // Each row gives the world, the part, whether a cover is expected, and how far the cover sits
    // from the part. For a part at (10, 6), world 1 puts it at (14, 10) and world 3 at (18, 8).
    struct Case {
        int world;
        const char* path;
        bool cover;
        Vec2 offset;
    } cases[] = {{1, "Items/PartMaxHealth", true, {4, 4}},
                 {3, "Items/PartMaxGems", true, {8, 2}},
                 {1, "Items/PartEnableMelee", false, {}}};
    for (const Case& c : cases) {
        LevelObjectArena arena(c.world);
        Object& parent = arena.engine->CreateObject("Objects");
        Object& part = arena.Place(c.path, {10, 6});
        // The part gets its parent before the frame is stepped, because the cover is expected
        // beside it under that same parent.
        part.SetParent(&parent);
        Step(*arena.engine);
        auto covers = arena.engine->FindObjectsOfType<HiddenArea>();
        // Stops the test on a wrong count, since covers[0] is read below. The melee part expects
        // none and goes on to the next row.
        ASSERT_EQ(covers.size(), c.cover ? 1u : 0u) << c.path << " in world " << c.world;
        if (!c.cover) continue;
        Object& cover = covers[0]->GetObject();
        EXPECT_EQ(cover.TemplatePath(), "Obstacles/HiddenArea" + std::to_string(c.world));
        EXPECT_EQ(cover.Parent(), &parent);
        EXPECT_EQ(cover.GetTransform().LocalPosition().xy(), (Vec2{10 + c.offset.x, 6 + c.offset.y}));

        arena.Enter(cover, *arena.one);
        SpriteRenderer* rock = cover.Children()[0]->GetComponent<SpriteRenderer>();
        EXPECT_TRUE(rock->IsSilhouette());
        // At 60 steps per second 15 steps are exactly 0.25 s; the sixteenth takes the fade past
        // its end, so the alpha can be compared with 0.
        Step(*arena.engine, 16);  // a little more than 0.25 s
        EXPECT_FLOAT_EQ(rock->GetMaterialColor().a, 0) << "faded out in 0.25 s";
    }
}

TEST(PartRulesTest, BobsAFifthOfAUnitAroundItsPlace) {
    LevelObjectArena arena;
    Object& part = arena.Place("Items/PartEnableMelee", {0, 6});
    // Both extremes start at the height where the part was placed and only widen during the 240
    // steps, or 4 s, of watching.
    float low = 6, high = 6;
    for (int i = 0; i < 240; ++i) {
        Step(*arena.engine);
        low = std::min(low, part.GetTransform().Position().y);
        high = std::max(high, part.GetTransform().Position().y);
    }
    EXPECT_NEAR(low, 6 - 0.2f, 0.02f);
    EXPECT_NEAR(high, 6 + 0.2f, 0.02f);
}

TEST(PowerupTest, HealthPackHealsTheLivingAndComesBackAtRespawn) {
    LevelObjectArena arena;
    CharacterBehavior& one = *arena.one;
    one.Health = 1;
    Object& pack = arena.Place("Items/Stimpack", {0, 0});
    // The dead player touches the pack first, and the same pack is then used on the living one,
    // which shows that a refused touch does not use it up.
    one.BehaviorState.IsDead = true;
    arena.Enter(pack, one);
    EXPECT_TRUE(pack.ActiveSelf()) << "the dead are not healed";
    one.BehaviorState.IsDead = false;
    arena.Enter(pack, one);
    EXPECT_EQ(one.Health, 3);
    EXPECT_FALSE(pack.ActiveSelf());
    EXPECT_EQ(arena.Count("FX/Heal"), 1);
    auto& checkpoint = arena.engine->CreateObject("Check").AddComponent<CheckPoint>();
    // The respawn callback is called directly on the switched-off pack, without a real death, to
    // show that the listener alone brings it back.
    for (auto* listener : pack.GetComponents<IPlayerRespawnListener>())
        listener->onPlayerRespawnInThisCheckpoint(checkpoint, one);
    EXPECT_TRUE(pack.ActiveSelf());
}

// Unlike an upgrade part, which serves player one whoever touches it, this pickup must arm player
// two's own gun.
TEST(PowerupTest, WeaponPickupArmsTheGunOfWhoeverTouchesIt) {
    LevelObjectArena arena;
    CharacterBehavior& two = arena.SpawnPlayerTwo({4, 0});
    Object& pickup = arena.Place("Items/WeaponUpgrade", {4, 0});
    arena.Enter(pickup, two);
    ASSERT_NE(two.shoot()->CurrentWeapon(), nullptr);
    EXPECT_EQ(two.shoot()->CurrentWeapon()->GetObject().TemplatePath(), "Weapons/Spreader");
    EXPECT_FALSE(pickup.ActiveSelf());
}

class SlowMotionTest : public ::testing::Test {
protected:
    LevelObjectArena arena;
    // Members are initialised in the order they are declared, so the arena has to stay above this
    // reference into its engine.
    Time& time = arena.engine->GetTime();

    Object& Take(Vec2 at) {
        Object& pickup = arena.Place("Items/TimeModifier", at);
        arena.Enter(pickup, *arena.one);
        return pickup;
    }
};

TEST_F(SlowMotionTest, HalfSpeedForHalfASecondOfGameTime) {
    Object& pickup = Take({0, 0});
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
    EXPECT_TRUE(pickup.ActiveSelf()) << "stays on so its routine runs";
    EXPECT_FALSE(pickup.GetComponentInChildren<SpriteRenderer>(true)->Enabled());
    EXPECT_FALSE(pickup.GetComponent<CircleCollider2D>()->Enabled());
    // Half a second of game time at half speed lasts 60 steps. After 58 steps 0.483 s have passed
    // and the slow motion still holds; after 61 it is 0.508 s and must be over.
    Step(*arena.engine, 58);  // 0.48 s of game time at half speed
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
    Step(*arena.engine, 3);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1);
    EXPECT_FALSE(pickup.ActiveSelf());
    EXPECT_TRUE(pickup.GetComponentInChildren<SpriteRenderer>(true)->Enabled()) << "shown again for its respawn";
}

TEST_F(SlowMotionTest, PausingMeanwhileStillEndsAtNormalSpeed) {
    Take({0, 0});
    // 20 steps use up 0.167 s of the 0.5 s. The pause stops game time, so the remaining 0.333 s
    // needs 40 more steps after it, and the 60 steps below leave a margin.
    Step(*arena.engine, 20);
    arena.manager->Pause();
    Step(*arena.engine, 30);
    arena.manager->UnPause();
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f) << "the pause gives back the slow motion";
    Step(*arena.engine, 60);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1);
}

TEST_F(SlowMotionTest, APauseInTheFrameItEndsStaysPausedThenResumesAtNormalSpeed) {
    Take({0, 0});
    // 59 steps make 0.492 s, one step short of the end. An ending that wrote 1 straight to the
    // clock here would set the game running behind the pause, so the scale must stay 0 until the
    // pause is lifted.
    Step(*arena.engine, 59);
    arena.manager->Pause();  // as if pressed in the frame the slow motion is due to end
    Step(*arena.engine, 5);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0);
    arena.manager->UnPause();
    Step(*arena.engine, 2);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1);
}

TEST_F(SlowMotionTest, OverlappingPickupsEndAtNormalSpeedWhenTheLastEnds) {
    Object& first = Take({0, 0});
    Step(*arena.engine, 30);
    Object& second = Take({0, 0});
    // The first pickup has now had 62 steps, or 0.517 s, and is over, while the second has had 32,
    // or 0.267 s. The first one's end must not restore normal speed; the 40 steps that follow
    // bring the second to 0.6 s.
    Step(*arena.engine, 32);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f) << "the second is still running";
    Step(*arena.engine, 40);
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_FLOAT_EQ(time.TimeScale(), 1);
}

TEST_F(SlowMotionTest, TheGameManagersOneSlotRuleStaysForItsOwnCallers) {
    arena.manager->SetTimeScale(0.3f);
    // The second call replaces the remembered speed, so the reset returns to 0.3, the speed just
    // before the last call, and not to the 1 from before both.
    arena.manager->SetTimeScale(0.2f);
    arena.manager->ResetTimeScale();
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.3f);
}

class BonusBlockTest : public ::testing::Test {
protected:
    LevelObjectArena arena;
    Object& block = arena.Place("Obstacles/BonusBlock", {0, 4});
    BonusBlock& bonus = *block.GetComponent<BonusBlock>();

    // One frame runs before each test, so the block has started and its animator is set up when
    // the first bump comes.
    void SetUp() override { Step(*arena.engine); }
    // Player one put against the block, then taken well away again.
    void Bump(Vec2 at) {
        arena.one->GetTransform().SetPosition({at, 0});
        // Two frames are enough for the contact. The 30 frames spent far away end it, so the next
        // bump counts as a new hit, and they give a released gem time to finish rising.
        Step(*arena.engine, 2);
        arena.one->GetTransform().SetPosition({30, 0, 0});
        Step(*arena.engine, 30);
    }
};

TEST_F(BonusBlockTest, ThreeBumpsFromBelowReleaseThreeGemsThenItIsOff) {
    Animator& animator = *block.GetComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("Off"));
    for (int hit = 1; hit <= 3; ++hit) {
        Bump({0, 2.2f});
        EXPECT_EQ(arena.Count("Items/BonusGem"), hit);
    }
    EXPECT_TRUE(animator.GetBool("Off"));
    // A fourth bump on the spent block must leave the count at 3.
    Bump({0, 2.2f});
    EXPECT_EQ(arena.Count("Items/BonusGem"), 3) << "spent";
    for (Coin* gem : arena.engine->FindObjectsOfType<Coin>())
        EXPECT_NEAR(gem->GetTransform().Position().y, 4 + 2.25f + 0.25f, 0.06f) << "rose out of the top";
}

TEST_F(BonusBlockTest, BumpsFromTheSideOrAboveDoNothing) {
    // The first position is level with the block and beside it, the second is 2 units above its
    // centre. Neither may cost a hit, which the remaining count of 3 confirms.
    Bump({1.9f, 4});
    Bump({0, 6});
    EXPECT_EQ(arena.Count("Items/BonusGem"), 0);
    EXPECT_EQ(bonus.HitsLeft(), 3);
}

TEST(BonusBlockRulesTest, ABlockWithoutHitsStartsOff) {
    LevelObjectArena arena;
    Object* block = arena.engine->Instantiate("Obstacles/BonusBlock", {0, 4, 0});
    // The hit count is changed before the first step, so the block starts with none. The fixture
    // above has already stepped its block, which is why this test builds its own.
    block->GetComponent<BonusBlock>()->NumberOfAllowedHits = 0;
    Step(*arena.engine);
    EXPECT_TRUE(block->GetComponent<Animator>()->GetBool("Off"));
    arena.one->GetTransform().SetPosition({0, 2, 0});
    arena.Enter(*block, *arena.one);
    EXPECT_EQ(arena.Count("Items/BonusGem"), 0);
}

}  // namespace
