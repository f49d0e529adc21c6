#include "content/templates/pickup_templates.h"

#include <memory>
#include <string>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/pickups/health_bubble.h"
#include "level_objects/pickups/magic_ring.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/sprite_trail.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* Sheet = "pickups";
constexpr int GemTypes = 10;  // animator types 0 to 9 are frames 0 to 9
enum Frame { MiniGemFrame = 10, ShardFrame = 11, IceShardFrame = 12, PinkShardFrame = 13, PurpleShardFrame = 14,
             HealthBubbleFrame = 15, SparkleFrame = 16, MagicRingFrame = 17, PickupFrame = 18 };
constexpr int ShardPoints = 3;

SpritePtr SheetSprite(Engine& engine, int frame) { return SpriteSheets::Of(engine).Sprite(Sheet, frame); }

SpriteRenderer& AddSprite(Object& o, int frame, const char* sortingLayer = "Between") {
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.SetSprite(SheetSprite(o.GetEngine(), frame));
    renderer.SetSortingLayerName(sortingLayer);
    return renderer;
}

// The gem's look follows its animator's "Type", one state per type.
AnimatorControllerPtr GemAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("Gem");
    c->AddParameter("Type", AnimatorParameterType::Int);
    for (int t = 0; t < GemTypes; ++t) {
        std::string name = "Type" + std::to_string(t);
        c->AddState(name, 1).Frames({SheetSprite(engine, t)});
        c->AddAnyStateTransition(name).When("Type", AnimatorCondition::Equals, static_cast<float>(t));
    }
    return c;
}

// A mini gem keeps one look whatever its type; the thrower tints it.
AnimatorControllerPtr MiniGemAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("MiniGem");
    c->AddParameter("Type", AnimatorParameterType::Int);
    c->AddState("Spin", 1).Frames({SheetSprite(engine, MiniGemFrame)});
    return c;
}

// A one-shot effect: its animation's length is how long it lives.
AnimatorControllerPtr EffectAnimation(Engine& engine, int frame, float length) {
    auto c = std::make_shared<AnimatorController>("Effect");
    c->AddState("Play", length).Frames({SheetSprite(engine, frame)}).Loop(false);
    return c;
}

using template_parts::SharedController;
using SharedControllerPtr = std::shared_ptr<SharedController>;

// What every gem-like pickup carries: a sprite (an animator picks it for true gems, those
// given their shared controller), a halo, a circle trigger, a dynamic body that the gem
// freezes and frees, the Gem and the Coin.
Gem& BuildGem(Object& root, int frame, const SharedControllerPtr& animation, float scale = 1) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Gem::ItemLayer);
    root.GetTransform().SetLocalScale({scale, scale, 1});
    AddSprite(root, frame);
    if (animation)
        root.AddComponent<Animator>().SetController(animation->Get(engine, Sheet, [&] { return GemAnimation(engine); }));
    Object& halo = engine.CreateObject("Halo", &root);
    halo.GetTransform().SetLocalPosition({0, 0, 0.1f});
    auto& glow = halo.AddComponent<SpriteRenderer>();
    glow.SetSprite(SpriteSheets::Of(engine).Sprite("lights", 0));
    glow.SetColor({1, 1, 1, 0.25f});
    glow.SetSortingLayerName("Between");
    glow.SetSortingOrder(-1);
    // Off until the Gem says otherwise (a placed gem's at once, a thrown one's once it homes),
    // so a burst does not put each gem's circle into the physics world only to take it out.
    auto& circle = root.AddComponent<CircleCollider2D>();
    circle.IsTrigger = true;
    circle.Radius = 0.45f;
    circle.SetEnabled(false);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.Type = BodyType::Dynamic;
    body.Mass = 8;  // the gem burst's sideways push of 60 sends it 7.5 units per second
    auto& gem = root.AddComponent<Gem>();
    auto& coin = root.AddComponent<Coin>();
    coin.Effect = "FX/GemPickup";
    coin.Sound = SoundBank::Of(root.GetEngine()).Clip("gem");
    return gem;
}

void Shard(Engine& engine, const char* path, int frame) {
    engine.RegisterTemplate(path, [frame](Object& root) {
        BuildGem(root, frame, nullptr, 0.75f);
        root.GetComponent<Rigidbody2D>()->Mass = 1;
        root.GetComponent<Coin>()->PointsToAdd = ShardPoints;
    });
}

void Effect(Engine& engine, const char* path, int frame, float length, bool thrown) {
    auto shared = std::make_shared<SharedController>();
    engine.RegisterTemplate(path, [frame, length, thrown, shared](Object& root) {
        AddSprite(root, frame, "VisibleParticles");
        Engine& e = root.GetEngine();
        root.AddComponent<Animator>().SetController(
            shared->Get(e, Sheet, [&] { return EffectAnimation(e, frame, length); }));
        if (thrown) root.AddComponent<Rigidbody2D>().Type = BodyType::Dynamic;
    });
}

}  // namespace

void RegisterPickupTemplates(Engine& engine) {
    auto gems = std::make_shared<SharedController>();
    auto miniGems = std::make_shared<SharedController>();
    engine.RegisterTemplate(Gem::GemTemplate, [gems](Object& root) { BuildGem(root, 1, gems); });
    engine.RegisterTemplate("Items/SpecialGem", [gems](Object& root) {
        BuildGem(root, 6, gems, 1.25f);
        root.GetComponent<Coin>()->Special = 1;
    });
    engine.RegisterTemplate(Gem::MiniGemTemplate, [miniGems](Object& root) {
        BuildGem(root, MiniGemFrame, nullptr);
        Engine& e = root.GetEngine();
        root.AddComponent<Animator>().SetController(miniGems->Get(e, Sheet, [&] { return MiniGemAnimation(e); }));
        root.GetComponent<Rigidbody2D>()->Mass = 1;
        root.AddComponent<SpriteTrail>().SetEmitting(true);
    });
    // Thrown to a boss: passes through the players and vanishes into the boss.
    engine.RegisterTemplate("Items/GemBoss", [gems](Object& root) {
        Gem& gem = BuildGem(root, 1, gems);
        gem.TracksPlayer = false;
        root.GetComponent<Coin>()->CollidesWithPlayer = false;
    });
    // Released by bonus blocks: one of three colours, paid as a thrown gem.
    engine.RegisterTemplate("Items/BonusGem", [gems](Object& root) { BuildGem(root, 1, gems).RandomColor = true; });
    Shard(engine, "Items/Shard", ShardFrame);
    Shard(engine, "Items/IceShard", IceShardFrame);
    Shard(engine, "Items/PinkShard", PinkShardFrame);
    Shard(engine, "Items/PurpleShard", PurpleShardFrame);
    engine.RegisterTemplate("Items/HealthBubble", [](Object& root) {
        // The heal comes before the Coin: the Coin switches the bubble off on that contact.
        root.AddComponent<HealthBubble>();
        BuildGem(root, HealthBubbleFrame, nullptr);
        root.GetComponent<Rigidbody2D>()->Mass = 1;
    });

    Effect(engine, Gem::SparkleTemplate, SparkleFrame, 0.5f, true);
    Effect(engine, "FX/GemPickup", PickupFrame, 0.25f, false);
    engine.RegisterTemplate(Gem::MagicRingTemplate, [](Object& root) {
        AddSprite(root, MagicRingFrame, "VisibleParticles").SetColor({1, 0.9f, 0.5f, 1});
        root.AddComponent<MagicRing>().Speed = 6;
    });
}

}  // namespace game
