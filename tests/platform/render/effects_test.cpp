/*
 * Steps particle, pixel-burst and trail components through a small engine and checks how many
 * pieces each keeps alive and when it stops. Each test builds its own engine with a main camera,
 * adds the component to an object, sets its fields and only then steps, so no state passes between
 * tests. Counts and flags are read between steps.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_trail.h"
#include "render_test_scene.h"
#include "support/test_engine.h"

using namespace platform;
using namespace render_test;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

TEST(ParticleSystemTest, EmitsForItsDurationThenFinishesLiveParticles) {
    auto engine = MakeEngine({.registerContent = false});
    AddMainCamera(*engine);
    auto& ps = engine->CreateObject("Sparks").AddComponent<ParticleSystem>();
    ps.Duration = 0.5f;
    ps.EmissionRate = 60;
    ps.StartLifetime = 0.25f;
    EXPECT_TRUE(ps.IsPlaying());
    // These steps must outlast the 0.5 duration but not the particles emitted last, so emission is
    // over while the system still counts as playing.
    Step(*engine, 30);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());
    Step(*engine, 20);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    // A finished system still accepts a manual burst, cut down to MaxParticles.
    ps.Emit(500);
    EXPECT_EQ(ps.ParticleCount(), ps.MaxParticles);
}

TEST(PixelBurstTest, BurstsTheOpaquePixelsAndHidesTheSprite) {
    auto engine = MakeEngine({.registerContent = false});
    AddMainCamera(*engine);
    auto& sprite = AddSprite(*engine, SolidSprite(0xFF00FFFF, 1), {0, 0, 0});  // 4 × 4 pixels
    auto& burst = sprite.GetObject().AddComponent<PixelBurst>();
    burst.Lifetime = 0.5f;
    Step(*engine);
    ASSERT_TRUE(burst.Explode());
    EXPECT_EQ(burst.PixelCount(), 16);
    EXPECT_FALSE(sprite.Enabled());
    Step(*engine, 31);
    EXPECT_FALSE(burst.IsPlaying());
    // With no sprite on the object there is nothing to burst, so Explode reports false.
    auto& bare = engine->CreateObject("Bare").AddComponent<PixelBurst>();
    EXPECT_FALSE(bare.Explode());
}

TEST(SpriteTrailTest, KeepsCopiesOnlyWhileOn) {
    auto engine = MakeEngine({.registerContent = false});
    AddMainCamera(*engine);
    auto& sprite = AddSprite(*engine, SolidSprite(0xFFFFFFFF), {0, 0, 0});
    auto& trail = sprite.GetObject().AddComponent<SpriteTrail>();
    trail.Length = 3;
    Step(*engine, 5);
    EXPECT_EQ(trail.CopyCount(), 0);
    trail.SetEmitting(true);
    for (int i = 0; i < 30; ++i) {
        sprite.GetTransform().Translate({0.1f, 0, 0});
        Step(*engine);
    }
    EXPECT_EQ(trail.CopyCount(), 3);
    trail.SetEmitting(false);
    // Switching off drops the copies at once, with no step in between.
    EXPECT_EQ(trail.CopyCount(), 0);
}

}  // namespace
