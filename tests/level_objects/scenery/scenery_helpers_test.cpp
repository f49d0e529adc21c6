// The small scenery components on objects of their own: the torch's flicker, the swaying
// tree, random sprites, the uprooting herb and the weather holder.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "level_objects/scenery/background_tree.h"
#include "level_objects/scenery/herb.h"
#include "level_objects/scenery/random_sprite.h"
#include "level_objects/scenery/torch.h"
#include "level_objects/scenery/weather.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Makes a sprite with no texture; the tests tell such sprites apart by name or by pointer and do
// not look at their pixels.
SpritePtr NamedSprite(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->Name = name;
    s->Rectangle = {0, 0, 16, 16};
    return s;
}

class SceneryHelpersTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});

    // A flame with its glow on a child, as the torch template builds it.
    Torch& MakeTorch() {
        Object& root = engine->CreateObject("Torch");
        root.AddComponent<SpriteRenderer>();
        // The child has to exist before the Torch is added: the first test reads lightRenderer
        // with no frame in between. The root has a renderer too, so that test also shows that the
        // child's is the one taken.
        engine->CreateObject("Glow", &root).AddComponent<SpriteRenderer>();
        return root.AddComponent<Torch>();
    }
};

TEST_F(SceneryHelpersTest, TheTorchGlowsAtHalfItsIntensityOverTheMaximum) {
    Torch& torch = MakeTorch();
    ASSERT_EQ(torch.lightRenderer->GetObject().Name(), "Glow");
    // Alpha is half of intensity over the maximum of 2: 0.5 × 2 / 2 = 0.5 and 0.5 × 0.5 / 2 =
    // 0.125.
    for (auto [level, alpha] : {std::pair{2.0f, 0.5f}, std::pair{0.5f, 0.125f}}) {
        // Setting the intensity and its target to the same level leaves the easing nothing to
        // change, and two frames are too few for a new target to be picked.
        torch.intensity = torch.randomIntensity = level;
        Step(*engine);
        EXPECT_FLOAT_EQ(torch.lightRenderer->GetColor().a, alpha) << level;
        EXPECT_EQ(torch.lightRenderer->GetColor().r, 1.0f) << "the glow keeps its colour";
    }
}

TEST_F(SceneryHelpersTest, TheTorchPicksANewTargetEverySeventyMilliseconds) {
    Torch& torch = MakeTorch();
    std::vector<int> changes;
    float last = torch.randomIntensity;
    for (int frame = 1; frame <= 40; ++frame) {
        Step(*engine);
        if (torch.randomIntensity != last) changes.push_back(frame);
        last = torch.randomIntensity;
        // The first four frames are let off because the starting value is not a picked one and
        // need not lie in the range.
        EXPECT_TRUE(frame < 5 || (last >= 0.5f && last <= 2.0f)) << last;
    }
    // 0.07 s is met in the fifth frame of 1/60 s after each start.
    EXPECT_EQ(changes, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40}));
    // The glow eases toward the target rather than jumping.
    EXPECT_NE(torch.intensity, torch.randomIntensity);
}

TEST_F(SceneryHelpersTest, ATreeSwaysWithinItsAmplitudesAtItsSpeed) {
    auto& tree = engine->CreateObject("Tree").AddComponent<BackgroundTree>();
    float lastAngle = 0;
    std::set<float> targets;
    // Twelve seconds at 60 frames a second, long enough at this slow speed for the tree to reach a
    // lean and choose another.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step(*engine);
        Vec3 s = tree.GetTransform().LocalScale();
        ASSERT_LE(std::fabs(s.x - 1), 0.01f + 1e-5f);
        ASSERT_LE(std::fabs(s.y - 1), 0.01f + 1e-5f);
        EXPECT_EQ(s.z, 1.0f);
        // The signed difference from zero is needed because a small lean the other way may be
        // reported as nearly 360 degrees.
        float angle = mathf::DeltaAngle(0, tree.GetTransform().LocalEulerZ());
        ASSERT_LE(std::fabs(angle), 3 + 1e-4f);
        ASSERT_LE(std::fabs(angle - lastAngle), 1.0f / 60 + 1e-4f) << "at most a degree a second";
        lastAngle = angle;
        targets.insert(tree._rotationTarget);
    }
    EXPECT_GT(targets.size(), 1u) << "reaching a lean picks the next";
    EXPECT_NE(tree.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(SceneryHelpersTest, RandomSpritesPickFromTheirCollectionAndAnEmptyOneChangesNothing) {
    std::vector<SpritePtr> rocks{NamedSprite("a"), NamedSprite("b"), NamedSprite("c")};
    std::set<std::string> picked;
    for (int i = 0; i < 12; ++i) {
        Object& o = engine->CreateObject("Rock");
        o.AddComponent<SpriteRenderer>();
        // The collection is filled after the component is added, which works because the pick is
        // made in the following Step.
        o.AddComponent<RandomSprite>().SpriteCollection = rocks;
        Step(*engine);
        ASSERT_NE(o.GetComponent<SpriteRenderer>()->GetSprite(), nullptr);
        picked.insert(o.GetComponent<SpriteRenderer>()->GetSprite()->Name);
    }
    // A set drops order and repeats, so it is enough that each sprite turns up at least once in
    // the twelve picks.
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));

    Object& bare = engine->CreateObject("Bare");
    // The sprite is set beforehand to show that an empty collection leaves it in place and does
    // not clear it.
    bare.AddComponent<SpriteRenderer>().SetSprite(rocks[0]);
    bare.AddComponent<RandomSprite>();
    Step(*engine);
    EXPECT_EQ(bare.GetComponent<SpriteRenderer>()->GetSprite(), rocks[0]);
    EXPECT_TRUE(engine->GetLog().Contains("has no sprites to pick from"));
}

TEST_F(SceneryHelpersTest, AHerbUprootsAfterAMomentAndIsGoneHalfASecondLater) {
    Object& herb = engine->CreateObject("Herb");
    auto controller = std::make_shared<AnimatorController>("Herb");
    controller->AddParameter("Uproot", AnimatorParameterType::Bool);
    // The only state has no transition, so the Uproot flag has no effect on the animator and is
    // simply read back.
    controller->AddState("Grow", 1);
    auto& animator = herb.AddComponent<Animator>();
    animator.SetController(controller);
    herb.AddComponent<Herb>();
    int uprootFrame = 0, goneFrame = 0;
    for (int frame = 1; frame <= 60 && !goneFrame; ++frame) {
        Step(*engine);
        if (!uprootFrame && animator.GetBool("Uproot")) uprootFrame = frame;
        if (!herb.ActiveSelf()) goneFrame = frame;
    }
    // Waits are met in the first frame whose time reaches them: 0.3 s in frame 19 (the
    // scene start runs in frame 1), then 0.517 s from that frame's time in frame 51.
    EXPECT_EQ(uprootFrame, 19);
    // 0.517 s is 31.02 frames, so the wait takes 32 of them: 19 + 32 = 51.
    EXPECT_EQ(goneFrame, 51);
}

TEST_F(SceneryHelpersTest, WeatherTogglesItsScrollAndFindsItsTiledRenderer) {
    Object& o = engine->CreateObject("Rain");
    o.AddComponent<TiledSpriteRenderer>();
    auto& weather = o.AddComponent<Weather>();
    // Checked without a frame, so the renderer is found as Weather is added and has to be on the
    // object before it.
    EXPECT_EQ(weather._renderer.Get(), o.GetComponent<TiledSpriteRenderer>());
    EXPECT_TRUE(weather.scroll);
    weather.DoActivateTrigger();
    EXPECT_FALSE(weather.scroll);
    weather.DoActivateTrigger();
    EXPECT_TRUE(weather.scroll);
}

}  // namespace
