// Activation: an enemy's parts are off from the start and while unseen or frozen, on while
// seen; the dead stay off and keep dying; crawlers and climbers are never switched.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/ai/ai_simple_climb.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "enemies/control/optimize.h"
#include "platform/anim/animator.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_renderer.h"
#include "support/enemy_arena.h"

using namespace platform;
using game::Optimize;
using testing_support::EnemyArena;

namespace {

// Builds a walking enemy whose parts Optimize can switch, and lets one frame pass so that the
// components have started. `more` runs once Health is there, so a test can tune it, and before
// Optimize is added, so extra parts are in place by then.
Object& Walker(EnemyArena& a, Vec2 at, std::function<void(Object&)> more = {}) {
    Object& o = a.Spawn(at, [=](Object& root) {
        root.AddComponent<SpriteRenderer>();
        auto c = std::make_shared<AnimatorController>("Walker");
        c->AddParameter("Dying", AnimatorParameterType::Bool);
        c->AddState("Walk", 1);
        root.AddComponent<Animator>().SetController(c);
        auto& walk = root.AddComponent<game::AISimpleWalk>();
        walk.Speed = 2;
        walk.maskLayer = Layers::Bit(Layers::Platforms);
        root.AddComponent<game::AIReact>();
        root.AddComponent<game::Health>().InitialHealth = 2;
        if (more) more(root);
        root.AddComponent<Optimize>();
    });
    a.Step();
    return o;
}

// The EnemyController stands for the whole enemy here. It is not added by Walker but comes with
// what the arena spawns.
bool On(Object& o) { return o.GetComponent<game::EnemyController>()->Enabled(); }

TEST(OptimizeTest, OffFromTheStartOnWhenSeenOffWhenUnseen) {
    EnemyArena a = EnemyArena::Make();
    Object& enemy = Walker(a, {4, 1});
    auto& optimize = *enemy.GetComponent<Optimize>();
    auto& walk = *enemy.GetComponent<game::AISimpleWalk>();
    // Nothing has reported the enemy visible or invisible yet; the one frame inside Walker is
    // enough to have it all switched off and the object made static.
    EXPECT_FALSE(On(enemy));
    EXPECT_FALSE(walk.Enabled());
    EXPECT_FALSE(enemy.GetComponent<game::AIReact>()->Enabled());
    EXPECT_FALSE(enemy.GetComponent<Animator>()->Enabled());
    EXPECT_TRUE(enemy.IsStatic());

    optimize.OnBecameVisible();
    EXPECT_TRUE(On(enemy));
    EXPECT_TRUE(walk.Enabled());
    // Enabled and Active are separate: the component can be on without thinking, so both are
    // checked.
    EXPECT_TRUE(walk.Active()) << "a walker switched on thinks";
    EXPECT_FALSE(enemy.IsStatic());
    a.Step(30);
    const float x = enemy.GetTransform().Position().x;
    EXPECT_NE(x, 4) << "it walks";

    optimize.OnBecameInvisible();
    a.Step(30);
    EXPECT_FALSE(On(enemy));
    // Exact equality is meant: over 30 frames the position must not change at all.
    EXPECT_EQ(enemy.GetTransform().Position().x, x) << "it stops where it is";
    optimize.SetState(true);  // a thaw off screen runs it until the next visibility change
    EXPECT_TRUE(On(enemy));
}

TEST(OptimizeTest, ADyingEnemyStaysOffAndKeepsItsAnimatorAndBurst) {
    EnemyArena a = EnemyArena::Make();
    Object& enemy = Walker(a, {4, 1}, [](Object& root) {
        // The delay holds the enemy in its dying state. The hit of 5 below is more than its 2
        // health, so it kills at once.
        root.GetComponent<game::Health>()->DestroyDelay = 1;
        root.AddComponent<PixelBurst>();
    });
    auto& optimize = *enemy.GetComponent<Optimize>();
    optimize.OnBecameVisible();
    enemy.GetComponent<game::Health>()->TakeDamage(5, nullptr, false);
    ASSERT_TRUE(enemy.GetComponent<Animator>()->GetBool("Dying"));

    // A freeze normally switches the animator off, as at the start of the test above. For a dying
    // enemy that would stop the death animation halfway, so the animator and the burst have to be
    // left running.
    optimize.SetState(false);  // a freeze during the death delay
    EXPECT_TRUE(enemy.GetComponent<Animator>()->Enabled()) << "the dying animation goes on";
    EXPECT_TRUE(enemy.GetComponent<PixelBurst>()->Enabled());
    optimize.SetState(true);  // and the thaw
    // The thaw asks for everything to be on, but the parts the death switched off must stay off,
    // or the corpse would walk again.
    EXPECT_FALSE(On(enemy));
    EXPECT_FALSE(enemy.GetComponent<game::AISimpleWalk>()->Enabled());

    optimize.OnBecameVisible();
    EXPECT_FALSE(On(enemy));
    // Being seen after the death switches Optimize itself off instead of the enemy on.
    EXPECT_FALSE(optimize.Enabled()) << "a dead enemy no longer follows visibility";
}

TEST(OptimizeTest, ClimbersAreNotSwitched) {
    EnemyArena a = EnemyArena::Make();
    Object& climber = a.Spawn({4, 1}, [](Object& root) {
        root.AddComponent<game::AISimpleClimb>().Speed = 1;
        root.AddComponent<Optimize>();
    });
    a.Step();
    // After the same single frame a walker's AI is already off, so finding this one on shows that
    // the climber was passed over.
    EXPECT_TRUE(climber.GetComponent<game::AISimpleClimb>()->Enabled());
}

}  // namespace
