// Effects that remove themselves: after their animation (AutoDelete), after growing out of
// sight (AutoGrow) or once their particles are gone; and the spinning and layering helpers.
#include <gtest/gtest.h>

#include "level_objects/effects/auto_delete.h"
#include "level_objects/effects/auto_destroy_particle_system.h"
#include "level_objects/effects/auto_grow.h"
#include "level_objects/effects/auto_rotate.h"
#include "level_objects/effects/visible_particle.h"
#include "platform/anim/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

class EffectsTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});

    // Gives the object a single state that plays once for the given number of seconds, which is
    // the length AutoDelete takes its life from.
    Object& Animated(float length) {
        Object& o = engine->CreateObject("Effect");
        auto controller = std::make_shared<AnimatorController>("Effect");
        controller->AddState("Play", length).Loop(false);
        o.AddComponent<Animator>().SetController(controller);
        return o;
    }
    // Frames until the object is gone, up to a limit.
    int FramesToLive(const Ref<Object>& o, int limit = 600) {
        // The count starts at 1, so the result is the number of frames stepped, including the one
        // that removed the object. An object that outlives the limit gives -1, which fails the
        // callers' range checks too.
        for (int frame = 1; frame <= limit; ++frame) {
            Step(*engine);
            if (!o) return frame;
        }
        return -1;
    }
};

TEST_F(EffectsTest, AutoDeleteLivesItsAnimationTimesItsCycles) {
    struct Case {
        float length, cycles;
        // At 60 frames a second, 0.5 s × 2 cycles is 60 frames, plus one. The middle row expects
        // 31 frames, a whole 0.5 s and not 0.25 s: a Cycles below one does not cut the animation
        // short.
        int frames;  // the destroy comes at the end of the first frame past the life
    } cases[] = {{0.5f, 2, 61}, {0.5f, 0.5f, 31}, {0.25f, 1, 16}};
    for (const Case& c : cases) {
        Object& o = Animated(c.length);
        auto& d = o.AddComponent<AutoDelete>();
        d.Cycles = c.cycles;
        Ref<Object> ref(o);
        EXPECT_NEAR(FramesToLive(ref), c.frames, 1) << c.length << " × " << c.cycles;
    }
}

TEST_F(EffectsTest, AutoDeleteWithoutAnAnimatorLivesThreeQuartersToOneAndAHalfSeconds) {
    // The life is only known as a range, 0.75 to 1.5 s for each cycle, so several objects are
    // sampled; with Cycles at 2 the bounds double to 1.5 and 3.
    for (int i = 0; i < 8; ++i) {
        Object& o = engine->CreateObject("Plain");
        auto& d = o.AddComponent<AutoDelete>();
        d.Cycles = 2;
        Step(*engine);
        EXPECT_GE(d.Life(), 1.5f);
        EXPECT_LE(d.Life(), 3.0f);
    }
}

TEST_F(EffectsTest, AutoDeleteEndsInItsClosingEffectATenthBeforeItGoes) {
    engine->RegisterTemplate("FX/Closing", [](Object& root) {
        root.AddComponent<SpriteRenderer>();
        auto controller = std::make_shared<AnimatorController>("Closing");
        controller->AddState("Play", 1).Loop(false);
        root.AddComponent<Animator>().SetController(controller);
    });
    Object& o = Animated(0.5f);
    o.GetTransform().SetPosition({3, 4, 0});
    o.AddComponent<AutoDelete>().DestroyAnimation = "FX/Closing";
    Ref<Object> ref(o);
    int spawned = 0;
    // Stops at the first frame that shows the closing effect, so the last check sees the old
    // effect in that same frame. The 0.5 s animation less 0.1 s is 24 frames, seen at the 25th;
    // the effect itself would go at about the 31st.
    for (int frame = 1; frame <= 40 && !spawned; ++frame) {
        Step(*engine);
        // The animated object has no SpriteRenderer, so the search turns up the closing effect
        // through the one its template adds.
        for (SpriteRenderer* r : engine->FindObjectsOfType<SpriteRenderer>())
            if (r->GetObject().TemplatePath() == "FX/Closing") {
                spawned = frame;
                EXPECT_EQ(r->GetTransform().Position(), (Vec3{3, 4, 0}));
            }
    }
    EXPECT_NEAR(spawned, 25, 1) << "0.4 s after the start";
    EXPECT_TRUE(ref) << "the effect is still there when its closing effect starts";
}

TEST_F(EffectsTest, AutoGrowGrowsForTwentyFiveStepsAndGoesAtTheTwentySixth) {
    Object& o = engine->CreateObject("Ring");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    auto& grow = o.AddComponent<AutoGrow>();
    Ref<Object> ref(o);
    int steps = 0;
    float lastAlpha = 1;
    while (ref && steps < 100) {
        Step(*engine);
        // The references to the object and its sprite dangle once it is destroyed, so the loop
        // leaves before reading them. The 26th step ends here uncounted, which is why 25 are
        // expected.
        if (!ref) break;
        ++steps;
        lastAlpha = sprite.GetColor().a;
        EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, grow._scale);
    }
    EXPECT_EQ(steps, 25);
    EXPECT_LT(lastAlpha, 0.0f) << "its last colour is past transparent";
}

TEST_F(EffectsTest, AutoRotateTurnsAHundredDegreesASecond) {
    auto& r = engine->CreateObject("Gear").AddComponent<AutoRotate>();
    Step(*engine, 60);
    EXPECT_NEAR(r.GetTransform().LocalEulerZ(), 100, 1e-3);
    r.rotationSpeed = -100;
    Step(*engine, 120);
    // Two seconds at -100 degrees take 100 down to -100, which reads back as 260 because the angle
    // is kept within a full turn.
    EXPECT_NEAR(r.GetTransform().LocalEulerZ(), 260, 1e-3);
}

TEST_F(EffectsTest, AParticleEffectGoesOnceItsParticlesAreGoneWithItsParentIfAsked) {
    for (bool parentToo : {false, true}) {
        Object& parent = engine->CreateObject("Holder");
        Object& o = engine->CreateObject("Sparks", &parent);
        auto& system = o.AddComponent<ParticleSystem>();
        system.Duration = 0.2f;
        system.StartLifetime = 0.3f;
        o.AddComponent<AutoDestroyParticleSystem>().DestroyParent = parentToo;
        o.AddComponent<VisibleParticle>();
        // Both references are taken before any frame runs, since the raw ones cannot be asked
        // whether their object still exists.
        Ref<Object> holder(parent), sparks(o);
        Step(*engine);
        EXPECT_EQ(system.SortingLayerName(), "VisibleParticles");
        int frames = FramesToLive(sparks);
        // Emission ends after 0.2 s, or 12 frames, and the last particle can live 0.3 s more, to
        // about frame 30. A life over 20 frames therefore shows the wait.
        EXPECT_GT(frames, 20) << "it waits for the last particle";
        EXPECT_LT(frames, 60);
        EXPECT_EQ(static_cast<bool>(holder), !parentToo);
    }
}

}  // namespace
