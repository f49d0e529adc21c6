// The shooter: its sight ray, the "Shooting" flag, the movers it stops, its bursts and their
// rhythm; and the path shooters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/ai/pathed_projectile.h"
#include "enemies/ai/pathed_projectile_spawner.h"
#include "enemies/control/enemy_controller.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/projectile.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::AIShootOnSight;
using testing_support::EnemyArena;

namespace {

// Stands in for a player with just a layer, a tag and a box, which is enough for a sight ray to
// find. A centre at y 1 makes the box span 0 to 2, across the line of a shooter on the floor.
Object& Target(EnemyArena& a, Vec2 at) {
    Object& p = a.engine().CreateObject("Player");
    p.SetLayer(Layers::Player);
    p.SetTag("Player");
    p.GetTransform().SetPosition({at, 0});
    p.AddComponent<BoxCollider2D>().Size = {1, 2};
    return p;
}

// A shooter standing on the floor, aiming along its facing (right when drawn unmirrored at
// scale +1), with a walker beside it.
AIShootOnSight& Shooter(EnemyArena& a, Vec2 at, std::function<void(Object&, AIShootOnSight&)> tune = {}) {
    Object& o = a.Spawn(at, [=](Object& root) {
        root.AddComponent<SpriteRenderer>();
        // A controller with one state and the one flag, so the tests can read back from the
        // animator what the shooter sets.
        auto c = std::make_shared<AnimatorController>("Shooter");
        c->AddParameter("Shooting", AnimatorParameterType::Bool);
        c->AddState("Idle", 1);
        root.AddComponent<Animator>().SetController(c);
        auto& walk = root.AddComponent<game::AISimpleWalk>();
        walk.Speed = 1;
        auto& shoot = root.AddComponent<AIShootOnSight>();
        shoot.Projectile = "Enemies/Shot";
        // Called last, with the whole object, so a test can change the sprite as well as the
        // shooter's own settings.
        if (tune) tune(root, shoot);
    });
    a.Step();
    o.GetComponent<game::AISimpleWalk>()->Walk();
    return *o.GetComponent<AIShootOnSight>();
}

// Lists the shots alive at this moment. The burst test pairs the results with their place in the
// row by index, so it leans on the order in which the engine returns them.
std::vector<Vec2> Shots(EnemyArena& a) {
    std::vector<Vec2> out;
    for (game::Projectile* p : a.engine().FindObjectsOfType<game::Projectile>())
        out.push_back(p->GetTransform().Position().xy());
    return out;
}

TEST(ShooterTest, OnSightItStopsItsWalkerWarnsAndFiresABurstInARow) {
    EnemyArena a = EnemyArena::Make();
    AIShootOnSight& shoot = Shooter(a, {4, 1}, [](Object&, AIShootOnSight& s) {
        s.Burst = 3;
        s.FireDelay = 0.1f;
        s.YOffset = 0.2f;
        s.WarnSoundEffect = testing_support::NamedClip("warn");
        s.SoundEffect = testing_support::NamedClip("fire");
    });
    auto* walk = shoot.GetComponent<game::AISimpleWalk>();
    auto* animator = shoot.GetComponent<Animator>();
    // With nobody in line the walker moves on at speed 1 during these frames, which is why the
    // shooter's x is read again later instead of taken as 4.
    a.Step(20);
    EXPECT_FALSE(shoot.IsServingSighting()) << "nobody in line";
    Object& player = Target(a, {10, 1});
    // A single frame is enough for the ray to find the target, raise the flag, stop the walker and
    // play the warning, while the 0.1 s delay, about 6 frames, still holds back the shots.
    a.Step();
    EXPECT_TRUE(animator->GetBool("Shooting"));
    EXPECT_EQ(walk->Speed, 0);
    EXPECT_FALSE(walk->Active());
    EXPECT_EQ(a.sounds->Count("warn"), 1);
    EXPECT_TRUE(Shots(a).empty()) << "not before the delay";

    std::vector<Vec2> shots;
    // Stops on the first frame that shows a shot, before the shots have flown on. All three must
    // exist by then, so the burst leaves in one frame.
    for (int i = 0; i < 10 && shots.empty(); ++i) {
        a.Step();
        shots = Shots(a);
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shoot.isShooting());
    const float x = shoot.GetTransform().Position().x;
    for (int i = 0; i < 3; ++i) {
        // The row is spaced by 0.25 along x: offsets 0, 0.25 and 0.5. In height each shot sits at
        // the shooter's centre of 1 plus the YOffset of 0.2.
        EXPECT_NEAR(shots[static_cast<std::size_t>(i)].x, x + 0.25f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(shots[static_cast<std::size_t>(i)].y, 1.2f, 1e-4f);
    }
    auto* first = a.engine().FindObjectsOfType<game::Projectile>().front();
    EXPECT_EQ(first->Direction, (Vec2{1, 0}));
    EXPECT_EQ(first->Owner.Get(), &shoot.GetObject());
    EXPECT_EQ(a.sounds->Count("fire"), 1);

    // If the player stayed in line, the next sighting could begin as soon as the fire rate ran
    // out, and the walker would not be seen to walk again.
    player.GetTransform().SetPosition({10, 8, 0});  // out of the line
    a.Step(62);  // the fire rate after the burst
    EXPECT_FALSE(animator->GetBool("Shooting"));
    EXPECT_TRUE(walk->Active());
    EXPECT_EQ(walk->Speed, 1) << "walking again at its own speed";
}

TEST(ShooterTest, APlayerInLineIsShotAtEveryFireRatePlusDelay) {
    EnemyArena a = EnemyArena::Make();
    AIShootOnSight& shoot = Shooter(a, {4, 1}, [](Object&, AIShootOnSight& s) { s.FireDelay = 0.5f; });
    Target(a, {9, 1});
    std::vector<int> fired;
    std::size_t seen = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        a.Step();
        // Stopped shots neither fly off nor hit the player, so the number alive only grows and
        // every rise marks a new firing. Letting them fly could hide a shot behind one that
        // vanished on the same frame.
        for (game::Projectile* p : a.engine().FindObjectsOfType<game::Projectile>()) p->Speed = 0;  // keep them
        const std::size_t now = a.engine().FindObjectsOfType<game::Projectile>().size();
        if (now > seen) fired.push_back(frame);
        seen = now;
    }
    (void)shoot;
    ASSERT_GE(fired.size(), 3u);
    // One cycle is the fire rate of 1 s plus the delay of 0.5 s, 90 frames at 60 a second; two
    // frames of slack cover rounding in the timers.
    EXPECT_NEAR(fired[1] - fired[0], 90, 2) << "1 s + 0.5 s";
    EXPECT_NEAR(fired[2] - fired[1], 90, 2);
}

TEST(ShooterTest, AMirroredSpriteAimsTheOtherWayAndWithoutStoppingItsShotsCarryItsWalk) {
    EnemyArena a = EnemyArena::Make();
    AIShootOnSight& mirrored = Shooter(a, {10, 1}, [](Object& root, AIShootOnSight&) {
        root.GetComponent<SpriteRenderer>()->FlipX = true;
    });
    EXPECT_EQ(mirrored.DirectionFor(0), (Vec2{-1, 0}));
    // The sprite's FlipX and a negative scale each mirror the aim, so together they cancel and the
    // shooter aims right again.
    mirrored.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(mirrored.DirectionFor(0), (Vec2{1, 0}));
    EXPECT_NEAR(mirrored.DirectionFor(90).y, -1, 1e-6f) << "positive angles aim down";

    EnemyArena b = EnemyArena::Make();  // on flat ground
    AIShootOnSight& walking = Shooter(b, {0, 1}, [](Object&, AIShootOnSight& s) { s.StopToShoot = false; });
    // Half a second gets the walker past its start-up before the target appears, so the shot is
    // fired at full walking speed and has a velocity to carry.
    b.Step(30);  // under way
    Target(b, {7, 1});
    std::vector<game::Projectile*> shots;
    for (int i = 0; i < 30 && shots.empty(); ++i) {
        b.Step();
        shots = b.engine().FindObjectsOfType<game::Projectile>();
    }
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(walking.GetComponent<game::AISimpleWalk>()->Speed, 1) << "it keeps walking";
    EXPECT_NEAR(shots.back()->InitialVelocity.x, 1, 1e-4f) << "the shot carries the walk";
}

TEST(ShooterTest, MissingPartsAreSkippedWithALine) {
    EnemyArena a = EnemyArena::Make();
    Object& bare = a.Spawn({4, 1}, [](Object& root) {
        // Has no animator and names a template that is not registered. Each gap must leave its
        // line in the log, and the sighting must still be served to show that neither one cuts the
        // routine short.
        root.AddComponent<AIShootOnSight>().Projectile = "Enemies/NoSuchShot";
    });
    Target(a, {8, 1});
    a.Step(20);
    EXPECT_TRUE(a.engine().GetLog().Contains("shoots without an animator"));
    EXPECT_TRUE(a.engine().GetLog().Contains("Warning: Enemies/NoSuchShot not found!"));
    EXPECT_TRUE(bare.GetComponent<AIShootOnSight>()->IsServingSighting());
}

TEST(PathedProjectileTest, TheSpawnerSendsAShotEachFireRateThatBurstsAtItsDestination) {
    EnemyArena a = EnemyArena::Make();
    a.engine().RegisterTemplate("Test/PathedShot", [](Object& root) {
        root.AddComponent<game::PathedProjectile>().DestroyEffect = "FX/EnemyHurt";
    });
    Object& target = a.engine().CreateObject("Destination");
    target.GetTransform().SetPosition({14, 4, 0});
    Object& emitter = a.engine().CreateObject("Emitter");
    // Ten units left of the destination at the same height, so at speed 10 a shot flies level for
    // about one second.
    emitter.GetTransform().SetPosition({4, 4, 0});
    auto& spawner = emitter.AddComponent<game::PathedProjectileSpawner>();
    spawner.Destination = &target;
    spawner.Projectile = "Test/PathedShot";
    spawner.Speed = 10;
    spawner.FireRate = 0.5f;
    // Half a second is 30 frames. After 29 there must be no shot yet, and the two frames that
    // follow cross the mark once, giving exactly one.
    a.Step(29);
    EXPECT_TRUE(a.engine().FindObjectsOfType<game::PathedProjectile>().empty());
    a.Step(2);
    auto shots = a.engine().FindObjectsOfType<game::PathedProjectile>();
    ASSERT_EQ(shots.size(), 1u);
    game::PathedProjectile* shot = shots.front();
    // About 31 frames after its launch the shot has covered 31 / 60 times 10, or 5.2 units, from x
    // 4 to 9.2.
    a.Step(30);
    EXPECT_NEAR(shot->GetTransform().Position().x, 9.2f, 0.2f) << "10 units a second, in a straight line";
    EXPECT_EQ(shot->GetTransform().Position().y, 4);
    // Now 94 frames in all. Shots left near frames 30, 60 and 90; the first has flown its full
    // second and burst, so two remain, and the older of them is near x 9.7, short of 10.
    a.Step(33);
    shots = a.engine().FindObjectsOfType<game::PathedProjectile>();
    ASSERT_EQ(shots.size(), 2u) << "every half second";
    EXPECT_LT(shots.front()->GetTransform().Position().x, 10) << "the first burst at the destination";
    bool burst = false;
    // The effect is a separate object, recognised by the template it was made from, so it can be
    // found after the shot itself is gone.
    for (Animator* fx : a.engine().FindObjectsOfType<Animator>()) burst = burst || fx->GetObject().TemplatePath() == "FX/EnemyHurt";
    EXPECT_TRUE(burst);
}

}  // namespace
