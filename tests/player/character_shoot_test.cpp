// The player's gun on a real player in the controller arena: single shots and their rate,
// spreads by weapon level, held and rapid fire with its gem cost, aiming up, recoil and the
// gravity dip, weapon changes, and shots that fly, hit, deflect and break.
#include <gtest/gtest.h>

#include <cmath>

#include "game/audio/pitch_changer.h"
#include "game/can_take_damage.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "game/game_manager.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"
#include "player/player_arena.h"
#include "player/simple_projectile.h"
#include "player/weapon.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using player_tests::PlayerArena;

namespace {

// Stands in for anything that can be hurt. It counts hits apart from damage, so a second hit by
// the same shot shows up, and it fails the test if a shot reports itself as melee.
class Target : public Component, public CanTakeDamage {
public:
    int Hits = 0, Damage = 0;
    void TakeDamage(int damage, Object*, bool melee) override {
        ++Hits;
        Damage += damage;
        EXPECT_FALSE(melee);
    }
};

// Leaves out shots already marked for destruction, because such a shot can still be found by the
// search. Counts therefore mean live shots, and an empty result means each one has broken. The
// pointers are plain ones and must not be kept across a step that may destroy a shot.
std::vector<SimpleProjectile*> Shots(Engine& engine) {
    std::vector<SimpleProjectile*> out;
    for (auto* s : engine.FindObjectsOfType<SimpleProjectile>())
        if (!s->GetObject().IsPendingDestroy()) out.push_back(s);
    return out;
}

// Degrees from the positive x axis, counter-clockwise: {0, 1} gives 90 and {1, -1} gives -45.
// Straight left comes out as 180 or -180, depending on the sign of a zero y.
float Angle(Vec2 d) { return std::atan2(d.y, d.x) * mathf::Rad2Deg; }

class ShootTest : public ::testing::Test {
protected:
    // Can be called again within one test. The new arena is built before the assignment frees the
    // old one, so two engines exist for a moment, and pointers taken from the earlier arena are
    // dead afterwards.
    void Make(int maxWeapon = 0) {
        PlayerArena::Options options;
        options.maxWeapon = maxWeapon;
        arena = std::make_unique<PlayerArena>(PlayerArena::Make(options));
        // The player has to stand on the ground before a test begins, since aiming up is tested as
        // a grounded move.
        ASSERT_TRUE(arena->Land());
        gun = arena->player->shoot();
        ASSERT_NE(gun, nullptr);
    }
    Engine& engine() { return arena->engine(); }
    std::unique_ptr<PlayerArena> arena;
    // Owned by the player inside the arena, so it is valid only as long as that arena and is
    // fetched anew by each Make.
    CharacterShoot* gun = nullptr;
};

TEST_F(ShootTest, WeaponLevelPicksTheWeaponAndIsClampedToTheTable) {
    struct Case {
        int maxWeapon;
        int index;
        const char* weapon;
    } cases[] = {{0, 0, "Blaster"}, {1, 1, "Spreader"}, {2, 2, "Storm"}, {9, 2, "Storm"}};
    for (const Case& c : cases) {
        Make(c.maxWeapon);
        EXPECT_EQ(gun->WeaponIndex, c.index) << "level " << c.maxWeapon;
        ASSERT_NE(gun->CurrentWeapon(), nullptr);
        EXPECT_EQ(gun->CurrentWeapon()->GetObject().Name(), c.weapon);
    }
}

TEST_F(ShootTest, ChangeWeaponDestroysThePreviousWeapon) {
    Make();
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    Ref<Weapon> first = gun->CurrentWeapon();
    gun->ChangeWeapon("Weapons/Spreader");
    // Destruction is completed by the step, so the old weapon is looked for only afterwards.
    arena->Step();
    EXPECT_FALSE(first) << "the old weapon object is gone";
    EXPECT_EQ(engine().FindObjectsOfType<Weapon>().size(), 1u);
}

TEST_F(ShootTest, TapsFireOneShotEachButNoFasterThanTheFireRate) {
    Make();
    gun->ShootOnce();
    EXPECT_EQ(Shots(engine()).size(), 1u);
    gun->ShootStart();  // the press that arms repeated fire sets the earliest next tap
    gun->ShootStop();
    // Still the same instant as the press above, with no step between, so this tap must be refused
    // and the count stays at one.
    gun->ShootOnce();
    EXPECT_EQ(Shots(engine()).size(), 1u) << "too soon after the last press";
    arena->Step(19);  // 0.32 s > FireRate 0.3
    gun->ShootOnce();
    EXPECT_EQ(Shots(engine()).size(), 2u);
}

TEST_F(ShootTest, EachShotSoundsAtItsOwnPitchAndRapidShotsHigher) {
    Make();
    std::vector<float> offsets;
    for (bool rapid : {false, false, true}) {
        gun->ShootOnce();
        // Relies on the search listing the newest shot last, as earlier shots may still be in
        // flight.
        SimpleProjectile* shot = Shots(engine()).back();
        // Must be set between the shot and the step: the sound is started in that step and takes
        // its pitch from the flag.
        if (rapid) shot->RapidFire = true;
        arena->Step();  // the shot's scene start plays it
        const auto* changer = shot->GetComponent<PitchChanger>();
        ASSERT_NE(changer, nullptr);
        EXPECT_GE(changer->Pitch(), 0);
        EXPECT_LE(changer->Pitch(), 0.2f);
        AudioSource* sound = nullptr;
        for (AudioSource* s : engine().FindObjectsOfType<AudioSource>())
            if (s->GetObject().Name() == "TempAudio" && s->Clip() && s->Clip()->Name() == "shoot") sound = s;
        ASSERT_NE(sound, nullptr);
        // With an offset of 0.15, a plain shot sounds at 1.15 and a rapid one at 1.25.
        EXPECT_FLOAT_EQ(sound->Pitch(), 1 + changer->Pitch() + (rapid ? 0.1f : 0));
        EXPECT_NEAR(sound->GetTransform().Position().x, shot->GetTransform().Position().x, 1) << "where the shot left";
        offsets.push_back(changer->Pitch());
        // Removed so that the search in the next pass can't pick up this shot's sound.
        engine().Destroy(sound->GetObject());
        // A third of a second, longer than the 0.3 s between shots, so the next tap is accepted.
        arena->Step(20);
    }
    EXPECT_NE(offsets[0], offsets[1]) << "shots do not all sound alike";
}

TEST_F(ShootTest, ShotFliesAheadAddingTheShootersHorizontalSpeed) {
    Make();
    gun->ShootOnce();
    SimpleProjectile* shot = Shots(engine()).at(0);
    EXPECT_EQ(shot->Direction, (Vec2{1, 0}));
    EXPECT_EQ(shot->Owner.Get(), &arena->player->GetObject());
    shot->InitialVelocity = {-16, 0};  // a player running left fires faster shots either way
    float x = shot->GetTransform().Position().x;
    arena->Step(6);
    // The size of the shooter's speed is added, not its sign: at a shot speed of 18, six steps
    // cover (16 + 18) * 0.1 = 3.4 units to the right although the velocity given points left.
    EXPECT_NEAR(shot->GetTransform().Position().x - x, (16 + shot->Speed) * 0.1f, 0.05f);
}

TEST_F(ShootTest, ThreeShotWeaponSpreadsAt45Degrees) {
    Make(1);
    gun->ShootOnce();
    auto shots = Shots(engine());
    ASSERT_EQ(shots.size(), 3u);
    // The order matters to the tests below: shot 0 goes along the aim, and shots 1 and 2 go to
    // either side of it.
    EXPECT_NEAR(Angle(shots[0]->Direction), 0, 1e-3f);
    EXPECT_NEAR(Angle(shots[1]->Direction), -45, 1e-3f);
    EXPECT_NEAR(Angle(shots[2]->Direction), 45, 1e-3f);
    EXPECT_NEAR(shots[2]->GetTransform().EulerZ(), 45, 1e-3f) << "the shot's right axis points its way";
}

TEST_F(ShootTest, FacingLeftMirrorsTheSpreadAndTheRecoil) {
    Make(1);
    arena->player->Flip();
    gun->ShootOnce();
    auto shots = Shots(engine());
    ASSERT_EQ(shots.size(), 3u);
    // The absolute value accepts both 180 and -180, which are the same direction.
    EXPECT_NEAR(std::fabs(Angle(shots[0]->Direction)), 180, 1e-3f);
    // Facing left turns the spread by half a circle: -45 + 180 = 135, so shot 1 passes from below
    // the aim to above it, and shot 2 the other way.
    EXPECT_NEAR(Angle(shots[1]->Direction), 135, 1e-3f) << "shot 1 above";
    EXPECT_NEAR(Angle(shots[2]->Direction), -135, 1e-3f);
}

TEST_F(ShootTest, ShootingUpOnTheGroundAimsUpWithoutRecoil) {
    Make(1);
    gun->SetVerticalMove(1);
    ASSERT_TRUE(gun->ShootingUp());
    float vx = arena->controller->Speed().x;
    gun->ShootOnce();
    auto shots = Shots(engine());
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(Angle(shots[0]->Direction), 90, 1e-3f);
    // Not a plain quarter turn of the forward spread, which would send shot 1 to -45 + 90 = 45.
    // Aiming up swaps the two sides.
    EXPECT_NEAR(Angle(shots[1]->Direction), 135, 1e-3f) << "shot 1 to the left";
    EXPECT_NEAR(Angle(shots[2]->Direction), 45, 1e-3f);
    EXPECT_EQ(arena->player->BehaviorState.FiringDirection, 1);
    // Compared exactly, because an upward shot must leave the horizontal speed untouched.
    EXPECT_EQ(arena->controller->Speed().x, vx);
}

TEST_F(ShootTest, ForwardShotPushesBackAndHalvesGravityForATenth) {
    Make();
    float gravity = arena->controller->Parameters().Gravity;
    float vx = arena->controller->Speed().x;
    gun->ShootOnce();
    // The push is applied within ShootOnce itself, before a step has run.
    EXPECT_NEAR(arena->controller->Speed().x - vx, -5, 1e-4f);
    EXPECT_EQ(arena->controller->Parameters().Gravity, gravity * 0.5f);
    // Seven steps are about 0.117 s, just past the tenth of a second for which gravity is halved.
    arena->Step(7);
    EXPECT_EQ(arena->controller->Parameters().Gravity, gravity);
}

TEST_F(ShootTest, HoveringPlayerKeepsItsGravityAfterAShot) {
    Make();
    arena->player->SetEnabled(false);  // holds the hover's gravity still, as a hovering player two does
    arena->controller->Parameters().Gravity = 0;
    gun->ShootOnce();
    // Long enough for the gravity dip to end. A restore that put back the usual value instead of
    // the hover's zero would show here.
    arena->Step(7);
    EXPECT_EQ(arena->controller->Parameters().Gravity, 0);
}

TEST_F(ShootTest, HeldFireTurnsRapidCostingGemsUntilTheyRunOut) {
    Make();
    // A single gem pays for one rapid shot, so the test sees both the payment and the running out.
    arena->manager->SetPoints(1);
    gun->ShootOnce();
    gun->ShootStart();
    EXPECT_TRUE(arena->player->BehaviorState.Firing);
    arena->Step(19);  // the first repeated shot, FireRate after the press
    EXPECT_EQ(Shots(engine()).size() >= 2u, true);
    EXPECT_TRUE(gun->WarmingUpRapidFire());
    EXPECT_FALSE(gun->RapidFire());
    // Steps 20 to 95 after the press. 76 steps last 1.27 s, just over the 1.25 s warm-up that
    // began with the first repeated shot.
    arena->Step(76);  // 1.25 s later
    EXPECT_TRUE(gun->RapidFire());
    // The next rapid shot costs the last gem; the one after is fired, then rapid fire stops.
    while (arena->manager->Points() > 0) arena->Step();
    // Reaching zero gems does not end rapid fire by itself. It ends when a later shot finds
    // nothing left to pay with.
    EXPECT_TRUE(gun->RapidFire());
    SimpleProjectile* rapid = Shots(engine()).back();
    // A rapid shot differs from a plain one in four ways checked here: a reddish tint, the second
    // trail in place of the first, and 1.5 times the speed, 18 * 1.5 = 27.
    EXPECT_EQ(rapid->GetComponentInChildren<SpriteRenderer>()->GetColor(), (Color{1, 0.75f, 0.75f, 1}));
    EXPECT_FALSE(rapid->GetObject().GetNthComponentInChildren<SpriteTrail>(0)->IsEmitting());
    EXPECT_TRUE(rapid->GetObject().GetNthComponentInChildren<SpriteTrail>(1)->IsEmitting());
    EXPECT_NEAR(rapid->Speed, 18 * 1.5f, 1e-3f);
    // Taken before the wait, so that the yellow flicker found below is known to be a new one.
    std::size_t flickers = arena->bar->Flickers.size();
    arena->Step(20);
    EXPECT_FALSE(gun->RapidFire());
    ASSERT_GT(arena->bar->Flickers.size(), flickers);
    EXPECT_EQ(arena->bar->Flickers.back(), Color::Yellow());
}

TEST_F(ShootTest, ShootStopCancelsAPendingRapidStartEvenWhenShootingIsBlocked) {
    Make();
    // Plenty of gems, so a lack of them can't be what keeps rapid fire from starting.
    arena->manager->SetPoints(100);
    gun->ShootStart();
    arena->Step(20);
    ASSERT_TRUE(gun->WarmingUpRapidFire());
    // Blocked before the release: ShootStop has to cancel the pending start without first asking
    // whether shooting is allowed.
    arena->player->BehaviorState.CanShoot = false;
    gun->ShootStop();
    EXPECT_FALSE(gun->WarmingUpRapidFire());
    // 1.5 s, longer than the whole warm-up, so a start left pending would have come due.
    arena->Step(90);
    EXPECT_FALSE(gun->RapidFire()) << "the pending start was cancelled";
}

TEST_F(ShootTest, MoreShotsThanTheSpreadTableAreClampedAndMissingShotsSkipped) {
    Make();
    Weapon* weapon = gun->CurrentWeapon();
    // Seven is cut to the five entries of the spread table. Indices 0 and 1 then have a template
    // and fire, while 2 to 4 are skipped with a message.
    weapon->ProjectileCount = 7;
    weapon->Projectile = {"Weapons/Shot", "Weapons/Shot"};  // entries 2 to 4 missing
    testing_support::TraceRecorder trace(engine());
    gun->ShootOnce();
    EXPECT_EQ(Shots(engine()).size(), 2u);
    EXPECT_NE(trace.Text().find("fires 7 shots"), std::string::npos);
    EXPECT_NE(trace.Text().find("has no shot 2"), std::string::npos);
}

TEST_F(ShootTest, NoShotsWhileDeadOrWithoutPermission) {
    Make();
    arena->player->Permissions.ShootEnabled = false;
    gun->ShootOnce();
    // Given back so that the second attempt is stopped by death alone.
    arena->player->Permissions.ShootEnabled = true;
    arena->player->BehaviorState.IsDead = true;
    gun->ShootOnce();
    EXPECT_TRUE(Shots(engine()).empty());
}

TEST_F(ShootTest, ShotHitsDamageableTargetsOnceAndBreaksOnWalls) {
    Make();
    Object& enemy = engine().CreateObject("Enemy");
    enemy.SetLayer(Layers::Enemies);
    enemy.GetTransform().SetPosition(arena->player->GetTransform().Position() + Vec3{4, 0.5f, 0});
    enemy.AddComponent<BoxCollider2D>().Size = {1, 3};
    // Two of the enemy's colliders meet the shot in the same step.
    Object& limb = engine().CreateObject("Limb", &enemy);
    limb.SetLayer(Layers::Enemies);
    limb.AddComponent<BoxCollider2D>().Size = {1, 3};
    // The two colliders each have their own counter. The sum is checked because either may take
    // the hit, but not both.
    auto& target = enemy.AddComponent<Target>();
    limb.AddComponent<Target>();
    gun->ShootOnce();
    // At a speed of 18, twenty steps carry the shot 6 units, well past the enemy 4 units ahead.
    arena->Step(20);
    EXPECT_EQ(target.Hits + limb.GetComponent<Target>()->Hits, 1) << "one shot, one hit";
    EXPECT_TRUE(Shots(engine()).empty());
}

TEST_F(ShootTest, ShotThatOutlivesItsTimeBreaksWithItsEffects) {
    Make();
    arena->player->Flip();  // into the open arena
    gun->SetVerticalMove(1);
    gun->ShootOnce();
    ASSERT_EQ(Shots(engine()).size(), 1u);
    // 59 steps are just short of a second and 61 just over it, which brackets the shot's lifetime
    // from both sides.
    arena->Step(59);
    EXPECT_EQ(Shots(engine()).size(), 1u);
    arena->Step(2);
    EXPECT_TRUE(Shots(engine()).empty());
    int pebbles = 0;
    // Pebbles are told from other bodies by the template they were made from. Each match adds one
    // to the sum.
    for (auto* body : engine().FindObjectsOfType<Rigidbody2D>())
        pebbles += body->GetObject().TemplatePath() == SimpleProjectile::PebbleTemplate;
    EXPECT_EQ(pebbles, 4);
}

TEST_F(ShootTest, MeetingShotsBreakTheHitterOnly) {
    Make();
    gun->ShootOnce();
    SimpleProjectile* hitter = Shots(engine()).at(0);
    // Only this shot is told to collide with projectiles. The other keeps its mask, so the meeting
    // is one-sided.
    hitter->CollisionMask |= Layers::Bit(Layers::Projectiles);
    Object* other = engine().Instantiate("Weapons/Shot", hitter->GetTransform().Position() + Vec3{2, 0, 0});
    auto* hit = other->GetComponent<SimpleProjectile>();
    hit->Initialize(nullptr, {0, 1}, {}, false);
    // Holds the second shot still, 2 units ahead. The hitter covers 3 units in the ten steps below
    // and so must meet it.
    hit->Speed = 0;
    // Taken while the hitter is alive, because its plain pointer can't be used once it has broken.
    Ref<Object> hitterObject = &hitter->GetObject();
    arena->Step(10);
    EXPECT_FALSE(hitterObject);
    EXPECT_FALSE(hit->Destroyed()) << "shots are not hurt";
}

}  // namespace
