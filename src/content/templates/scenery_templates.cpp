/*
 * Registers builders for level scenery, the breakable bubble and its remains, each world's long
 * platform, and short-lived effects. RegisterSceneryTemplates makes two registration passes; a
 * template is a callback that receives a root object and adds sprites, colliders, behaviours and
 * sometimes a child to it. Frames come by index from the "scenery" sheet, except for trees, which
 * use "trees", and platforms, which use their world's tile sheet. Templates name one another by
 * path string, as the smoke does the spark and the bubble its cap and stump, so a renamed path
 * must change wherever it is spelled.
 */
#include "content/templates/scenery_templates.h"
#include <string>

#include "content/templates/template_parts.h"
#include "game/level/world_levels.h"
#include "level_objects/effects/auto_delete.h"
#include "level_objects/effects/auto_destroy_particle_system.h"
#include "level_objects/effects/auto_grow.h"
#include "level_objects/effects/auto_rotate.h"
#include "level_objects/effects/visible_particle.h"
#include "enemies/control/health.h"
#include "level_objects/scenery/background_tree.h"
#include "level_objects/scenery/bubble_script.h"
#include "level_objects/scenery/herb.h"
#include "level_objects/scenery/random_sprite.h"
#include "level_objects/scenery/tiled_sprite_renderer.h"
#include "level_objects/scenery/torch.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/light_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* Sheet = "scenery";
// Values are positions in the sheet, so their order matters. Rocks take three frames, 4 to 6, with
// only the first named, which is why GearFrame restarts the count at 7; the names after it run on
// from 8 to BubbleCapFrame at 14.
enum : int { TorchFrame = 0, GlowFrame, HerbFrame, HerbUprootedFrame, RockFrame, GearFrame = 7, RingFrame, SmokeFrame,
             SmokeSmallFrame, SparkFrame, BubbleFrame, BubbleStumpFrame, BubbleCapFrame };
constexpr float CellHalf = 1;  // layout objects sit at their cell's centre

SpritePtr Frame(Engine& engine, int frame) { return template_parts::SheetSprite(engine, Sheet, frame); }

SpriteRenderer& AddSprite(Object& o, int frame, const char* sortingLayer = "Default") {
    return template_parts::AddSprite(o, Sheet, frame, sortingLayer);
}

// Builds a new controller on each call, with a single non-looping state that holds one still frame
// for `length`.
AnimatorControllerPtr OneShot(Engine& engine, int frame, float length) {
    auto c = std::make_shared<AnimatorController>("Effect");
    c->AddState("Play", length).Frames({Frame(engine, frame)}).Loop(false);
    return c;
}

// Standing things: the sprite on a child whose origin is the cell's bottom edge.
Object& Foot(Object& root) { return template_parts::AddChild(root, "Foot", {0, -CellHalf, 0}); }

// Here `frame` counts within the "trees" sheet, not the enum above. It is captured by value
// because the callback can run after this function has returned.
void Tree(Engine& engine, const char* path, int frame) {
    engine.RegisterTemplate(path, [frame](Object& root) {
        Object& trunk = Foot(root);
        template_parts::AddSprite(trunk, "trees", frame, "Background");
        trunk.AddComponent<BackgroundTree>();
    });
}

void RegisterScenery(Engine& engine) {
    // A flame and its glow on a child; the glow flickers and lights the wall a little.
    engine.RegisterTemplate("Environment/Torch", [](Object& root) {
        AddSprite(root, TorchFrame);
        // The glow gets its own child so that its 1.75 scale and its offset leave the flame on the
        // root untouched.
        Object& glow = template_parts::AddChild(root, "Glow", {-0.1f, 0.35f, 0});
        glow.GetTransform().SetLocalScale({1.75f, 1.75f, 1});
        AddSprite(glow, GlowFrame).SetSortingOrder(-1);  // behind the flame and whoever passes
        auto& light = glow.AddComponent<Light2D>();
        light.LightColor = {1, 0.8f, 0.4f, 1};
        light.Intensity = 0.4f;
        light.Radius = 3;
        root.AddComponent<Torch>();
    });
    Tree(engine, "Environment/BackgroundTree", 0);
    Tree(engine, "Environment/PineTree", 1);

    engine.RegisterTemplate("Environment/Herb", [](Object& root) {
        Engine& e = root.GetEngine();
        AddSprite(root, HerbFrame);
        auto c = std::make_shared<AnimatorController>("Herb");
        c->AddParameter("Uproot", AnimatorParameterType::Bool);
        c->AddState("Grow", 1).Frames({Frame(e, HerbFrame)});
        c->AddState("Uproot", 0.517f).Frames({Frame(e, HerbUprootedFrame)}).Loop(false);
        // "Uproot" is both the state and the flag that leads to it. No transition goes back to
        // "Grow", so clearing the flag later does not replant the herb.
        c->AddTransition("Grow", "Uproot").When("Uproot", AnimatorCondition::If);
        root.AddComponent<Animator>().SetController(c);
        root.AddComponent<Herb>();
    });

    engine.RegisterTemplate("Environment/Rock", [](Object& root) {
        AddSprite(root, RockFrame);
        auto& pick = root.AddComponent<RandomSprite>();
        // Adds frames 4, 5 and 6. Another rock needs a frame directly after these, which would
        // mean moving the gear from 7, as well as a higher loop limit.
        for (int i = 0; i < 3; ++i) pick.SpriteCollection.push_back(Frame(root.GetEngine(), RockFrame + i));
    });

    engine.RegisterTemplate("Environment/Gear", [](Object& root) {
        AddSprite(root, GearFrame, "Background");
        root.AddComponent<AutoRotate>().rotationSpeed = -45;
    });

    // A bubble a shot breaks; what it leaves is picked by what it stands on or hangs from.
    engine.RegisterTemplate("Obstacles/Bubble", [](Object& root) {
        root.SetLayer(Layers::Enemies);
        AddSprite(root, BubbleFrame);
        // The box is slightly smaller than the 2-unit cell, leaving a 0.125 margin on each side.
        template_parts::AddBox(root, {1.75f, 1.75f}, {0, 0}, true);
        root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        auto& health = root.AddComponent<Health>();
        health.InitialHealth = 1;
        health.popResult = Health::PopEnum::MiniGems;
        health.DestroySmokeAnimation = "FX/EnemySmoke";
        auto& picker = template_parts::AddChild(root, "Remains", {0, 0, 0}).AddComponent<BubbleScript>();
        // Both values are template paths, registered just below; they must match those strings
        // exactly.
        picker.StartDead = "Obstacles/BubbleCap";
        picker.StopDead = "Obstacles/BubbleStump";
    });
    // The stump and the cap are a sprite and nothing more: with no collider or health, they
    // neither block nor take damage.
    engine.RegisterTemplate("Obstacles/BubbleStump", [](Object& root) { AddSprite(root, BubbleStumpFrame); });
    engine.RegisterTemplate("Obstacles/BubbleCap", [](Object& root) { AddSprite(root, BubbleCapFrame); });

    // A one-way platform four cells long, placed at its leftmost cell: one tiled sprite and
    // one collider instead of four of each. Each world draws it from its own tile sheet.
    for (int world = FirstWorld; world <= LastWorld; ++world) {
        // The name lives only for this pass of the loop, so the callback keeps its own copy; a
        // reference would dangle by the time a platform is built.
        const std::string sheet = "Tiles/world_" + std::to_string(world);
        engine.RegisterTemplate("World" + std::to_string(world) + "/LongPlatform", [sheet](Object& root) {
            constexpr float Cells = 4;
            // The players' controller lists this layer in EdgeColliderPlatformMask, separate from
            // the Platforms layer in its PlatformMask, so the choice of layer decides which of the
            // two masks finds the platform.
            root.SetLayer(Layers::OneWayPlatforms);
            auto& tiled = root.AddComponent<TiledSpriteRenderer>();
            tiled.m_size = {2 * Cells, 2};
            tiled.m_sprite = template_parts::SheetSprite(root.GetEngine(), sheet.c_str(), 4);
            tiled.m_pivot = TiledSpriteRenderer::Alignment::LeftCenter;
            // The root is the centre of the leftmost cell, so the left-hand pivot moves back half
            // a cell: the 8-unit strip runs from x = -1 to x = 7.
            tiled.m_pivotOffset = {-CellHalf, 0};
            // The box must cover the same span as the sprite. Its centre is x = 4 - 1 = 3 and its
            // width 8, giving -1 to 7; in height it is 0.5 around 0.75, giving 0.5 to 1, so its
            // top is flush with the top of the cell.
            template_parts::AddBox(root, {2 * Cells, 0.5f}, {Cells - CellHalf, 0.75f}, false);
        });
    }
}

void RegisterEffects(Engine& engine) {
    // Player two's beam: a ring that grows and fades out.
    engine.RegisterTemplate("FX/AphidBeam", [](Object& root) {
        AddSprite(root, RingFrame, "VisibleParticles").SetColor({1, 0.9f, 0.5f, 1});
        root.AddComponent<AutoGrow>();
    });
    template_parts::RegisterEffect(engine, "FX/Spark", Sheet, SparkFrame, 0.25f);
    // A puff that plays twice and ends in a spark.
    engine.RegisterTemplate("FX/Smoke", [](Object& root) {
        AddSprite(root, SmokeFrame, "VisibleParticles");
        root.AddComponent<Animator>().SetController(OneShot(root.GetEngine(), SmokeFrame, 0.4f));
        auto& d = root.AddComponent<AutoDelete>();
        // Two cycles of the 0.4 state above come to 0.8 before the spark; changing either number
        // changes that delay.
        d.Cycles = 2;
        d.DestroyAnimation = "FX/Spark";
    });
    engine.RegisterTemplate("FX/Bubbles", [](Object& root) {
        auto& bubbles = root.AddComponent<ParticleSystem>();
        bubbles.ParticleSprite = Frame(root.GetEngine(), SmokeSmallFrame);
        bubbles.Duration = 0.5f;
        // At 16 a second, the half-second duration yields about 8 bubbles. One emitted at the very
        // end still has 0.8 s to live, so the object has to outlast its emission, to about 1.3 s.
        bubbles.EmissionRate = 16;
        bubbles.StartLifetime = 0.8f;
        bubbles.StartSpeed = 1.5f;
        bubbles.StartSize = 0.4f;
        bubbles.Direction = 90;
        bubbles.Spread = 60;
        bubbles.StartColor = {0.8f, 0.9f, 1, 0.9f};
        // Same colour as the start with zero alpha, so bubbles fade away without shifting hue or
        // vanishing abruptly.
        bubbles.EndColor = {0.8f, 0.9f, 1, 0};
        root.AddComponent<VisibleParticle>();
        root.AddComponent<AutoDestroyParticleSystem>();
    });
}

}  // namespace

void RegisterSceneryTemplates(Engine& engine) {
    RegisterScenery(engine);
    RegisterEffects(engine);
}

}  // namespace game
