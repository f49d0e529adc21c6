// A breakable bubble's remains: the rays across it find the level below, above or beside
// it, and the Health takes the matching template (not an object left in the scene).
#include "level_objects/scenery/bubble_script.h"

#include <gtest/gtest.h>

#include "enemies/control/health.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Builds boxes and bubbles by hand in an engine without the game's registered content. The picker
// chooses the remains during a frame, so a test places its geometry first, then makes the bubble,
// calls Step and reads Remains from the returned Health.
class BubbleScriptTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});

    // Level geometry on "Platforms": a box of the size at the centre.
    Object& Block(Vec2 centre, Vec2 size) {
        Object& o = engine->CreateObject("Block");
        o.SetLayer(Layers::NameToLayer("Platforms"));
        o.GetTransform().SetPosition({centre, 0});
        o.AddComponent<BoxCollider2D>().Size = size;
        return o;
    }
    // A 2 × 2 bubble at the origin with its picker turned by the angle.
    Health& Bubble(float angle) {
        Object& bubble = engine->CreateObject("Bubble");
        auto sprite = std::make_shared<Sprite>();
        // 32 pixels at 16 per unit give the height of 2 units, so a ray reaches 1.1 × 2 = 2.2.
        sprite->Rectangle = {0, 0, 32, 32};
        sprite->PixelsPerUnit = 16;
        bubble.AddComponent<SpriteRenderer>().SetSprite(sprite);
        Health& health = bubble.AddComponent<Health>();
        // The script sits on a child, while the sprite and the Health it writes to are on the
        // bubble, so the picker can turn without turning the bubble.
        Object& picker = engine->CreateObject("Picker", &bubble);
        picker.GetTransform().SetLocalEulerZ(angle);
        auto& script = picker.AddComponent<BubbleScript>();
        // Start goes with a hit above or on the left, Stop with one below or on the right. A
        // quarter turn carries the picker's up to the left and its down to the right.
        script.StartDead = "Remains/Start";
        script.StopDead = "Remains/Stop";
        return health;
    }
};

TEST_F(BubbleScriptTest, UprightItTakesTheFloorsRemainsThenTheCeilingsWhichWin) {
    Block({0, -1.6f}, {6, 0.5f});
    Health& onFloor = Bubble(0);
    // Counted after the bubble is built but before the frame, so that an object spawned by the
    // rays would show.
    std::size_t objects = engine->ObjectCount();
    Step(*engine);
    EXPECT_EQ(onFloor.Remains, "Remains/Stop");
    EXPECT_EQ(engine->ObjectCount(), objects) << "nothing is spawned for the hits";

    // The floor from above is still there, so this bubble has hits on both sides and shows which
    // one is kept.
    Block({0, 1.6f}, {6, 0.5f});
    Health& between = Bubble(0);
    Step(*engine);
    EXPECT_EQ(between.Remains, "Remains/Start") << "the upward ray comes last";
}

TEST_F(BubbleScriptTest, TurnedAQuarterItLooksLeftThenRight) {
    Block({-1.6f, 0}, {0.5f, 6});
    Health& byWall = Bubble(90);
    Step(*engine);
    EXPECT_EQ(byWall.Remains, "Remains/Start");
    // With both walls hit, Stop wins here, whereas Start wins upright: the order follows the
    // direction looked in, not the field.
    Block({1.6f, 0}, {0.5f, 6});
    Health& between = Bubble(90);
    Step(*engine);
    EXPECT_EQ(between.Remains, "Remains/Stop");
}

TEST_F(BubbleScriptTest, OtherAnglesFarGeometryAndOtherBubblesLeaveTheRemainsAlone) {
    Block({0, -3}, {6, 0.5f});  // beyond 1.1 × the bubble's height
    Health& far = Bubble(0);
    Health& slanted = Bubble(45);
    Object& neighbour = Block({0, 1.6f}, {2, 0.5f});
    // This block is on the right layer and its underside, at 1.35, is within reach, so the script
    // it carries is the only reason to pass it over.
    neighbour.AddComponent<BubbleScript>();
    Health& underBubble = Bubble(0);
    // Set before the frame in which the scripts run, so a field that is left alone can be told
    // from one written with an empty result.
    far.Remains = slanted.Remains = underBubble.Remains = "Before";
    Step(*engine);
    EXPECT_EQ(far.Remains, "Before");
    EXPECT_EQ(slanted.Remains, "Before");
    EXPECT_EQ(underBubble.Remains, "Before");
}

}  // namespace

namespace {

// World 1's first level: its bubble stands on the ground, so a shot leaves its stump.
TEST(BubbleInLevel, TheLevelOneBubbleBreaksIntoItsStump) {
    // These values are static and outlive an engine, so they are reset before the scene loads,
    // lest an earlier test's state leak in.
    game::GlobalVariables::ResetToDefaults();
    game::LevelVariables::Reset();
    auto engine = MakeEngine();
    engine->LoadScene("World1");
    Step(*engine, 5);
    Health* bubble = nullptr;
    for (Health* h : engine->FindObjectsOfType<Health>())
        if (h->GetObject().TemplatePath() == "Obstacles/Bubble") bubble = h;
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Remains, "Obstacles/BubbleStump");
    // Copied before the damage, so the comparison below does not need the bubble to exist any
    // more.
    Vec3 at = bubble->GetTransform().Position();
    bubble->TakeDamage(1, nullptr, false);
    Step(*engine, 90);
    int stumps = 0;
    for (SpriteRenderer* r : engine->FindObjectsOfType<SpriteRenderer>())
        if (r->GetObject().TemplatePath() == "Obstacles/BubbleStump") {
            ++stumps;
            EXPECT_EQ(r->GetTransform().Position().xy(), at.xy());
        }
    EXPECT_EQ(stumps, 1);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

}  // namespace
