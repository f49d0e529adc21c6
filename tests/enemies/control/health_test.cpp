// Health: how hits add up to lost points, deflection, the short hurt lock, the death and
// what it leaves behind, stomping on heads, and the white flicker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/auto_damage.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "enemies/control/optimize.h"
#include "enemies/control/stompable.h"
#include "game/audio/pitch_changer.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_controller.h"
#include "player/projectile.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::Health;
using testing_support::EnemyArena;
using testing_support::NamedClip;

namespace {

// At 60 frames a second 0.05 s is exactly three frames, so a fourth is needed to be clear of the
// lock. Tests that land several hits step this far between them, or the later hits would be
// swallowed.
constexpr int PastLock = 4;  // frames: the hurt lock is 0.05 s

// Declares just the flags it is given, so a test can leave one out and see how Health copes with
// an animator that lacks it. The one state has no transitions, so a flag read back shows what the
// components wrote.
AnimatorControllerPtr Flags(std::vector<std::string> bools) {
    auto c = std::make_shared<AnimatorController>("Flags");
    for (const std::string& b : bools) c->AddParameter(b, AnimatorParameterType::Bool);
    c->AddState("Idle", 1);
    return c;
}

// Plain pointers that own nothing. They must not be used once the arena that made the object is
// gone.
struct Target {
    Object* object;
    Health* health;
    Animator* animator;
};

// A started enemy with a sprite, an animator declaring `bools`, and a Health whose sounds
// are named after their fields.
Target MakeTarget(EnemyArena& a, Vec2 at, std::function<void(Health&)> tune,
                  std::vector<std::string> bools = {"Hurt", "Deflect", "Dying", "Dead"},
                  std::function<void(Object&)> more = {}) {
    // The callback captures by copy, so `tune`, `bools` and `more` are its own and do not depend
    // on the caller's arguments staying alive.
    Object& o = a.Spawn(at, [=](Object& root) {
        root.AddComponent<SpriteRenderer>();
        root.AddComponent<Animator>().SetController(Flags(bools));
        auto& h = root.AddComponent<Health>();
        h.InitialHealth = 5;
        h.HurtSfx = NamedClip("HurtSfx");
        h.ReallyHurtSfx = NamedClip("ReallyHurtSfx");
        h.DestroySfx = NamedClip("DestroySfx");
        h.DeflectSfx = NamedClip("DeflectSfx");
        // `tune` runs after the defaults and so can override any of them, while `more` runs last
        // and finds the Health already there. Either may be passed as `{}`; calling an empty
        // std::function throws, hence the two checks.
        if (tune) tune(h);
        if (more) more(root);
    });
    // One frame passes before the pointers are handed out, so tests that count frames have to add
    // this one to their own.
    a.Step();
    return {&o, o.GetComponent<Health>(), o.GetComponent<Animator>()};
}

// `minHurtDamage` is how much damage has to gather before one point is lost; at 0 each hit costs
// its own damage. With 3, hits of 1, 1, 1 play HurtSfx twice and then ReallyHurtSfx as health goes
// from 5 to 4. With 10, 1, 1 the first hit costs a single point and its surplus is dropped, so the
// two that follow gather only 2 and cost nothing. With 0, hits of 2 and 5 would leave -2, which is
// held at 0.
struct DamageCase {
    const char* name;
    int minHurtDamage;
    std::vector<int> hits;
    int healthAfter;
    int hurtSounds, reallyHurtSounds;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class HealthDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(HealthDamage, HitsAddUpToLostPointsWithTheirSounds) {
    const DamageCase& c = GetParam();
    EnemyArena a = EnemyArena::Make();
    Target t = MakeTarget(a, {4, 1}, [&](Health& h) { h.MinHurtDamage = c.minHurtDamage; });
    for (int damage : c.hits) {
        t.health->TakeDamage(damage, nullptr, false);
        // Without these frames the second hit of a case would fall inside the hurt lock and the
        // totals would come out short.
        a.Step(PastLock);
    }
    EXPECT_EQ(t.health->CurrentHealth, c.healthAfter);
    EXPECT_EQ(a.sounds->Count("HurtSfx"), c.hurtSounds);
    EXPECT_EQ(a.sounds->Count("ReallyHurtSfx"), c.reallyHurtSounds);
    // The 5 is the InitialHealth that MakeTarget sets, so the flag is expected exactly in the
    // cases where at least one point went. Hits that only gather towards a point leave it unset.
    EXPECT_EQ(t.animator->GetBool("Hurt"), c.healthAfter < 5) << "set by a lost point";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HealthDamage,
    ::testing::Values(DamageCase{"ThreeToAPointTwoHitsOfOne", 3, {1, 1}, 5, 2, 0},
                      DamageCase{"ThreeToAPointTheThirdHitCosts", 3, {1, 1, 1}, 4, 2, 1},
                      DamageCase{"ThreeToAPointABigHitCostsOneAndTheRestIsDropped", 3, {10, 1, 1}, 4, 2, 1},
                      DamageCase{"EveryHitCostsItsDamageSilently", 0, {2}, 3, 0, 0},
                      DamageCase{"NeverBelowZeroAndTheKillSounds", 0, {2, 5}, 0, 0, 1}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(HealthTest, ItsSoundsTakeThePitchOfAPitchChangerAbove) {
    EnemyArena a = EnemyArena::Make();
    Object& parent = a.engine().CreateObject("Parent");
    auto& changer = parent.AddComponent<game::PitchChanger>();
    // With 2 needed for a point, the single hit of 1 below costs nothing and plays HurtSfx, the
    // sound whose pitch is checked.
    Target t = MakeTarget(a, {4, 1}, [](Health& h) { h.MinHurtDamage = 2; });
    // The parent is set only after MakeTarget has already run a frame, so the Health started
    // without a changer above it. That is why Start is called by hand next; without it the sound
    // would not follow the changer.
    t.object->SetParent(&parent, true);
    t.health->Start();  // finds its parts again, the changer now among them
    t.health->TakeDamage(1, nullptr, false);
    ASSERT_EQ(a.sounds->Played.back(), "HurtSfx");
    // The changer's pitch is an offset from the normal pitch of 1, not a factor.
    EXPECT_FLOAT_EQ(a.sounds->Pitches.back(), 1 + changer.Pitch());
}

TEST(HealthTest, AHitAtTheThresholdHurtsOneBelowIsDeflectedOncePerFlash) {
    EnemyArena a = EnemyArena::Make();
    // This threshold is compared with each single hit and turns weak ones away altogether, unlike
    // MinHurtDamage, under which small hits gather into a point.
    Target t = MakeTarget(a, {4, 1}, [](Health& h) { h.MinDamageThreshold = 2; });
    t.health->TakeDamage(1, nullptr, false);
    EXPECT_EQ(t.health->CurrentHealth, 5);
    EXPECT_TRUE(t.animator->GetBool("Deflect"));
    EXPECT_EQ(t.health->DeflectionCount, 1);
    // Six frames are 0.1 s, well past the 0.05 s hurt lock but still within the deflection, so it
    // is the running deflection that keeps the next hit from counting.
    a.Step(6);
    t.health->TakeDamage(1, nullptr, false);  // still deflecting: neither counts nor sounds
    EXPECT_EQ(t.health->DeflectionCount, 1);
    EXPECT_EQ(a.sounds->Count("DeflectSfx"), 1);
    // Together with the six frames before, 24 frames or 0.4 s have passed since the first hit.
    a.Step(18);  // 0.3 s after the first
    EXPECT_FALSE(t.animator->GetBool("Deflect"));

    t.health->TakeDamage(2, nullptr, false);
    EXPECT_EQ(t.health->CurrentHealth, 3) << "equal to the threshold hurts";

    // Without a "Deflect" flag a weak hit only flashes.
    Target plain = MakeTarget(a, {8, 1}, [](Health& h) { h.MinDamageThreshold = 2; }, {"Hurt"});
    // This animator declares only "Hurt". The deflection is counted together with its flag, so
    // here the count stays at 0 and the white silhouette is the one sign of the hit.
    plain.health->TakeDamage(1, nullptr, false);
    EXPECT_EQ(plain.health->DeflectionCount, 0);
    EXPECT_TRUE(plain.object->GetComponent<SpriteRenderer>()->IsSilhouette());
}

TEST(HealthTest, HitsRightAfterAHurtAreIgnoredButAScriptedKillGoesThrough) {
    EnemyArena a = EnemyArena::Make();
    Target t = MakeTarget(a, {4, 1}, {});
    t.health->TakeDamage(1, nullptr, false);
    // Two frames are about 0.033 s, so the next hit comes too early and is dropped whole rather
    // than saved for later.
    a.Step(2);  // under 0.05 s
    t.health->TakeDamage(1, nullptr, false);
    EXPECT_EQ(t.health->CurrentHealth, 4) << "ignored";
    // This makes four frames since the hit that counted but only two since the ignored one. The
    // next hit lands, which shows that an ignored hit does not start the lock again.
    a.Step(2);
    t.health->TakeDamage(1, nullptr, false);
    EXPECT_EQ(t.health->CurrentHealth, 3) << "the lock is over";

    // A boss script kills its own Health at once, lock or not.
    t.health->TakeDamage(1000, t.object, false);
    // No frame has passed since the last hit, so the lock was still on when this one came in. It
    // names the enemy's own object as its source, and its 1000 points take health to 0, not below.
    EXPECT_EQ(t.health->CurrentHealth, 0);
    EXPECT_TRUE(t.health->IsDestroyed());
    // TakesDamage off by choice still stops it.
    Target immune = MakeTarget(a, {8, 1}, [](Health& h) { h.TakesDamage = false; });
    // The same call as the kill above, on a target that differs only in TakesDamage, so that
    // switch outranks the way round the lock.
    immune.health->TakeDamage(1000, immune.object, false);
    EXPECT_EQ(immune.health->CurrentHealth, 5);
}

TEST(HealthTest, TheDeathSwitchesThePartsOffInOrderAndCancelsAPendingShot) {
    EnemyArena a = EnemyArena::Make();
    // A player in the shooter's line, so that it has a shot on its way when it dies.
    Object& player = a.engine().CreateObject("Player");
    // A bare object is enough to be seen as the player here: it has the layer, the tag and a box,
    // but no controller.
    player.SetLayer(Layers::Player);
    player.SetTag("Player");
    player.GetTransform().SetPosition({7, 1, 0});  // it aims right: drawn unmirrored at scale +1
    player.AddComponent<BoxCollider2D>().Size = {1, 2};
    // The delay of 1 s is 60 frames, so the corpse is still there during the 40 frames stepped
    // further down. A shot that fails to appear is then due to the death having cancelled it, not
    // to the object having been removed.
    Target t = MakeTarget(
        a, {4, 1}, [](Health& h) { h.DestroyDelay = 1; }, {"Hurt", "Deflect", "Dying", "Dead", "Shooting"},
        [](Object& root) {
            auto& shoot = root.AddComponent<game::AIShootOnSight>();
            shoot.Projectile = "Enemies/Shot";
            // Half a second is 30 frames. The kill comes about three frames after the spawn, so
            // the shot is still pending at that moment.
            shoot.FireDelay = 0.5f;
            root.AddComponent<game::GiveDamageToPlayer>();
            root.AddComponent<game::AIReact>().radius = 2;
            root.AddComponent<game::Stompable>();
        });
    a.Step(2);
    auto* shooter = t.object->GetComponent<game::AIShootOnSight>();
    ASSERT_TRUE(shooter->IsServingSighting()) << "it saw the player";

    // Five points are the whole of the health. No frame is stepped before the checks that follow,
    // so everything they look at has to happen inside TakeDamage itself and not in a later update.
    t.health->TakeDamage(5, nullptr, false);
    EXPECT_TRUE(t.health->IsDestroyed());
    EXPECT_FALSE(t.object->GetComponent<game::EnemyController>()->Enabled());
    EXPECT_FALSE(shooter->Enabled());
    EXPECT_TRUE(t.animator->GetBool("Dying"));
    auto* box = t.object->GetComponent<BoxCollider2D>();
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(box->IsTrigger) << "made solid";
    // The damage is set to zero as well as the component being switched off, so both are checked.
    EXPECT_EQ(t.object->GetComponent<game::GiveDamageToPlayer>()->DamageToGive, 0);
    EXPECT_FALSE(t.object->GetComponent<game::GiveDamageToPlayer>()->Enabled());
    EXPECT_FALSE(t.object->GetComponent<game::AIReact>()->Enabled());
    EXPECT_FALSE(t.object->GetComponent<game::Stompable>()->Enabled()) << "a corpse bounces no one";
    EXPECT_EQ(t.object->Layer(), Layers::Foreground);

    a.Step(40);  // past the shot's delay
    EXPECT_TRUE(a.engine().FindObjectsOfType<game::Projectile>().empty()) << "no shot after the death";
    t.health->TakeDamage(5, nullptr, false);
    // The 40 frames are far beyond the hurt lock, so it is the death that turned the second hit
    // away. The one sound counted is that of the kill.
    EXPECT_EQ(a.sounds->Count("ReallyHurtSfx"), 1) << "later hits are ignored";
}

// The number dropped may vary from run to run, so a case gives an inclusive range: 3 to 6 gems
// pass, as do 2 or 3 shards. Equal bounds ask for an exact number.
struct DropCase {
    const char* name;
    Health::PopEnum pop;
    const char* templatePath;
    int fewest, most;
    bool melee;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class HealthDrops : public ::testing::TestWithParam<DropCase> {};

TEST_P(HealthDrops, TheDeathDropsItsKind) {
    const DropCase& c = GetParam();
    EnemyArena a = EnemyArena::Make();
    // Each case starts with the default 5 health, so the one hit of 5 below kills, and `melee` is
    // passed on with that killing hit. Optimize is added because the melee case depends on the
    // enemy's activation.
    Target t = MakeTarget(a, {4, 1}, [&](Health& h) { h.popResult = c.pop; }, {"Dying"},
                          [](Object& root) { root.AddComponent<game::Optimize>(); });
    t.health->TakeDamage(5, nullptr, c.melee);
    int dropped = 0;
    // Every kind of drop carries a Gem component, the health bubble included, so the kinds are
    // told apart by template path. A drop of another kind adds nothing to the count: in the melee
    // case popResult still says Gems, yet one health bubble has to be found.
    for (game::Gem* gem : a.engine().FindObjectsOfType<game::Gem>())
        dropped += gem->GetObject().TemplatePath() == c.templatePath;
    EXPECT_GE(dropped, c.fewest);
    EXPECT_LE(dropped, c.most);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HealthDrops,
                         ::testing::Values(DropCase{"Gems", Health::PopEnum::Gems, "Items/Gem", 3, 6, false},
                                           DropCase{"Shards", Health::PopEnum::Shards, "Items/Shard", 2, 3, false},
                                           DropCase{"IceShards", Health::PopEnum::IceShards, "Items/IceShard", 2, 3, false},
                                           DropCase{"HealthBubble", Health::PopEnum::Health, "Items/HealthBubble", 1, 1, false},
                                           DropCase{"Nothing", Health::PopEnum::None, "Items/Gem", 0, 0, false},
                                           // A melee kill of an activated enemy drops health.
                                           DropCase{"MeleeKillDropsHealth", Health::PopEnum::Gems, "Items/HealthBubble", 1, 1, true}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(HealthTest, AfterTheDelayItLeavesRemainsHurtsWhatIsNearInTheWorldAndGoes) {
    EnemyArena a = EnemyArena::Make();
    // The dying enemy sits under a parent far from the origin: the nearby damage is centred
    // on where it is in the world, not on its place under the parent.
    Object& group = a.engine().CreateObject("Group");
    group.GetTransform().SetPosition({50, 0, 0});
    // World x 51 under a parent at x 50 becomes a local x of 1. The three other targets stand 2
    // units away, 4 units away, and at world x 1, where the damage would land if the local
    // position were taken for a world one.
    Target dying = MakeTarget(a, {51, 1}, [](Health& h) {
        h.DestroyDelay = 0.5f;
        h.Remains = "Enemies/GuardRemains";
        h.DamageNearby = 2;
        h.DamageMask = Layers::Bit(Layers::Enemies);
    });
    // Passing true keeps the world position, so the enemy stays at x 51 and only its local
    // position changes.
    dying.object->SetParent(&group, true);
    Target near = MakeTarget(a, {53, 1}, {});
    Target far = MakeTarget(a, {55, 1}, {});
    Target atLocalPlace = MakeTarget(a, {1, 1}, {});

    dying.health->TakeDamage(5, nullptr, false);
    // The delay of 0.5 s is 30 frames. This stops at 29, and the two frames that follow carry it
    // to 31, just past the end.
    a.Step(29);
    EXPECT_EQ(near.health->CurrentHealth, 5) << "not before the delay";
    EXPECT_FALSE(dying.animator->GetBool("Dead"));
    a.Step(2);
    // DamageNearby takes 2 of the neighbour's 5 points.
    EXPECT_EQ(near.health->CurrentHealth, 3);
    EXPECT_EQ(far.health->CurrentHealth, 5);
    EXPECT_EQ(atLocalPlace.health->CurrentHealth, 5);
    EXPECT_TRUE(dying.animator->GetBool("Dead"));
    EXPECT_EQ(a.sounds->Count("DestroySfx"), 1);
    Object* remains = nullptr;
    // The dying enemy is still a child of the group itself, so the remains are picked out by their
    // template path.
    for (Object* o : group.Children())
        if (o->TemplatePath() == "Enemies/GuardRemains") remains = o;
    ASSERT_NE(remains, nullptr) << "under the dead enemy's parent";
    // Compared in world space; remains placed by the enemy's local position would be found at x 1
    // instead.
    EXPECT_EQ(remains->GetTransform().Position().xy(), (Vec2{51, 1}));
    EXPECT_TRUE(dying.object->ActiveSelf());
    // In all 38 frames have passed since the hit, while 0.5 s and 0.1 s together make 36. The
    // object is only deactivated, so the pointer can still be read.
    a.Step(7);
    EXPECT_FALSE(dying.object->ActiveSelf()) << "deactivated 0.1 s later";
}

TEST(HealthTest, APlayerLandingOnTheHeadBouncesAndHurtsIt) {
    EnemyArena a = EnemyArena::Make();
    Target t = MakeTarget(a, {4, 1}, {}, {"Hurt", "Dying"}, [](Object& root) {
        auto& stomp = root.AddComponent<game::Stompable>();
        stomp.PlayerMask = Layers::Bit(Layers::Player);
        stomp.DamagePerStomp = 2;
    });
    game::BriskController& player = a.arena.Spawn({4, 2.3f}, "Stomper");  // feet 0.3 above the head
    // Without gravity the player's vertical speed changes only by what the stomp gives it, so it
    // can be compared with exact numbers.
    player.Parameters().Gravity = 0;
    a.Step();
    EXPECT_EQ(player.Speed().y, 15) << "thrown up";
    // DamagePerStomp is 2, so one landing takes 5 down to 3.
    EXPECT_EQ(t.health->CurrentHealth, 3);

    t.health->TakeDamage(3, nullptr, false);
    a.Step(PastLock);
    ASSERT_TRUE(t.health->IsDestroyed());
    player.GetTransform().SetPosition({4, 2.3f, 0});
    // Clears the speed left over from the first bounce. A speed of 0 after the next frame then
    // means that the corpse gave no new throw.
    player.SetForce({});
    a.Step();
    EXPECT_EQ(player.Speed().y, 0) << "a corpse bounces no one";
}

// The head's rays find a player only within their reach (half a unit above the head), also
// when the player's box lies just inside or just beyond it.
TEST(HealthTest, StompRaysFindOnlyAPlayerWithinTheirReach) {
    const struct {
        float y;  // where the player stands; 3.5 puts its box just inside the reach, 3.55 beyond
        bool bounces;
    } cases[] = {{2.3f, true}, {3.5f, true}, {3.55f, false}, {7.0f, false}};
    // Each height gets a fresh arena and target, so no speed or damage carries over from the case
    // before.
    for (const auto& c : cases) {
        EnemyArena a = EnemyArena::Make();
        MakeTarget(a, {4, 1}, {}, {"Hurt", "Dying"}, [](Object& root) {
            auto& stomp = root.AddComponent<game::Stompable>();
            stomp.PlayerMask = Layers::Bit(Layers::Player);
        });
        game::BriskController& player = a.arena.Spawn({4, c.y}, "Stomper");
        player.Parameters().Gravity = 0;
        a.Step();
        EXPECT_EQ(player.Speed().y, c.bounces ? 15 : 0) << "player at y = " << c.y;
    }
}

TEST(FlickersTest, FlashesWhiteItsCountOfTimesThenStops) {
    EnemyArena a = EnemyArena::Make();
    Object& o = a.engine().CreateObject("Cage");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    auto& flicker = o.AddComponent<game::Flickers>();
    flicker.FlickerCount = 3;
    flicker.FlickerSpeed = 0.05f;  // three frames a half
    flicker.Flicker();
    std::vector<bool> white;
    for (int i = 0; i < 20; ++i) {
        // Sampled before each step, so the first entry is the state right after the call to
        // Flicker. Three flashes of three white and three normal frames take 18 frames, which fit
        // in the 20 samples.
        white.push_back(sprite.IsSilhouette());
        a.Step();
    }
    int flashes = 0;
    // Counts the samples where white begins: a white one with no white one before it. White,
    // white, normal, white gives 2, and a run that starts at the first sample counts too.
    for (std::size_t i = 0; i < white.size(); ++i) flashes += white[i] && (i == 0 || !white[i - 1]);
    EXPECT_EQ(flashes, 3);
    EXPECT_FALSE(flicker.Flickering);
    EXPECT_FALSE(sprite.IsSilhouette());

    // Nothing to flash: a line, no crash.
    Object& bare = a.engine().CreateObject("Bare");
    bare.AddComponent<game::Flickers>().Flicker();
    EXPECT_TRUE(a.engine().GetLog().Contains("Bare has no sprite to flicker"));
}

TEST(AutoDamageTest, HurtsItsOwnHealthOnceAfterTheWait) {
    EnemyArena a = EnemyArena::Make();
    Target t = MakeTarget(a, {4, 1}, {}, {"Hurt"}, [](Object& root) {
        auto& auto_ = root.AddComponent<game::AutoDamage>();
        auto_.DamageWait = 0.5f;
        auto_.Damage = 2;
    });
    // With the frame inside MakeTarget this makes 29, one short of the 30 that the 0.5 s wait
    // lasts. The next three steps go past it.
    a.Step(28);
    EXPECT_EQ(t.health->CurrentHealth, 5);
    a.Step(3);
    EXPECT_EQ(t.health->CurrentHealth, 3);
    // Another full second would leave room for two more waits, and two more hits of 2 would bring
    // 3 down to 0.
    a.Step(60);
    EXPECT_EQ(t.health->CurrentHealth, 3) << "once";
}

}  // namespace
