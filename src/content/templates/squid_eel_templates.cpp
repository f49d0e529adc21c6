#include "content/templates/squid_eel_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "content/templates/boss_template_parts.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_simple_fly.h"
#include "enemies/bosses/boss_eel.h"
#include "enemies/bosses/boss_squid.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_behavior.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "level_objects/effects/auto_delete.h"
#include "level_objects/pickups/magic_ring.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace game {

using namespace platform;
using namespace template_parts;

namespace {

constexpr const char* Sheet = "boss_squid_eel";
enum Frame { SquidSwim = 0, SquidInk = 1, SquidLay = 2, SquidHurt = 3, SquidBubble = 4, Baby0 = 5, Baby1 = 6,
             Ink0 = 7, Ink1 = 8, EelSwim = 10, EelZap = 11, EelDying = 12, EelLook2 = 13, EelLookStep = 2, Ball0 = 20, Ball1 = 21 };
constexpr int EelLooks = 4;  // one animator layer per stage of the fight: 0 to 3
constexpr const char* HurtFx = "FX/EnemyHurt";
constexpr const char* SmokeFx = "FX/EnemySmoke";

SpritePtr Sprite(Engine& engine, int frame) { return SheetSprite(engine, Sheet, frame); }

// A look of a boss on one animator layer: states in priority order, each shown while its flag
// is set (and no flag of a state before it); the last, with no flag, shows otherwise.
struct Look {
    const char* state;
    int frame;
    const char* flag;  // null: the fallback
};

void AddLooks(AnimatorController& c, Engine& engine, int layer, std::initializer_list<Look> looks) {
    std::vector<const char*> earlier;
    for (const Look& look : looks) {
        c.AddState(look.state, 1, layer).Frames({Sprite(engine, look.frame)});
        AnimatorTransition& t = c.AddAnyStateTransition(look.state, layer);
        if (look.flag) t.When(look.flag, AnimatorCondition::If);
        for (const char* e : earlier) t.When(e, AnimatorCondition::IfNot);
        if (look.flag) earlier.push_back(look.flag);
    }
    c.SetDefaultState(std::data(looks)[looks.size() - 1].state, layer);
}

std::shared_ptr<AnimatorController> Flags(const char* name, std::initializer_list<const char*> bools) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* b : bools) c->AddParameter(b, AnimatorParameterType::Bool);
    return c;
}

// What both bosses are made of: a body that hurts on touch, deflecting until the fight
// starts, a sensor that starts it and a death long enough to be seen.
void MakeBossBody(Object& root, int frame, Vec2 box, const char* hurtSound) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    boss_template_parts::BossBody(root, Sheet, frame);
    AddBox(root, box, {0, 0}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    auto& health = root.AddComponent<Health>();
    health.InitialHealth = 8;
    health.MinDamageThreshold = 100;
    health.DestroyDelay = 2;
    health.popResult = Health::PopEnum::Gems;
    health.HurtEffect = HurtFx;
    health.DestroySmokeAnimation = SmokeFx;
    health.ShakeIntensity = 0.5f;
    health.HurtSfx = sounds.Clip(hurtSound);
    health.ReallyHurtSfx = sounds.Clip(hurtSound);
    health.DeflectSfx = sounds.Clip("enemy_deflect");
    health.DestroySfx = sounds.Clip("boss_dead");
    auto& react = root.AddComponent<AIReact>();
    react.radius = 11;
}

// The squid: a body box; its bubble a child, hidden until it lays.
void MakeSquid(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    MakeBossBody(root, SquidSwim, {3.4f, 1.8f}, "squid_hurt");
    auto c = Flags("BossSquid", {"Reacting", "Hurt", "Deflect", "Dying", "Dead", "Inking", "Laying"});
    AddLooks(*c, engine, 0,
             {{"Dying", SquidHurt, "Dying"}, {"Hurt", SquidHurt, "Hurt"}, {"Ink", SquidInk, "Inking"},
              {"Lay", SquidLay, "Laying"}, {"Swim", SquidSwim, nullptr}});
    root.AddComponent<Animator>().SetController(c);
    root.GetComponent<AIReact>()->ReactSfx = sounds.Clip("squid_react");
    auto& squid = root.AddComponent<BossSquid>();
    Object& bubble = AddChild(root, "Bubble", {0.5f, 0, -0.1f});
    bubble.GetTransform().SetLocalScale({1.4f, 1.4f, 1});
    AddSprite(bubble, Sheet, SquidBubble, "Characters").SetSortingOrder(1);
    squid.Bubble = bubble;
}

// A baby squid: swims to and fro between the arena's walls; one hit.
void MakeBabySquid(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    root.SetLayer(Layers::Enemies);
    AddSprite(root, Sheet, Baby0, "Characters");
    auto c = Flags("BabySquid", {"Reacting", "Hurt", "Deflect", "Dying", "Dead"});
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddState("Swim", 0.5f).Frames({Sprite(engine, Baby0), Sprite(engine, Baby1)}, 4);
    c->AddState("Dying", 0.5f).Frames({Sprite(engine, Baby1)}).Loop(false);
    c->AddAnyStateTransition("Dying").When("Dying", AnimatorCondition::If);
    root.AddComponent<Animator>().SetController(c);
    AddBox(root, {1.4f, 0.8f}, {0, 0}, true);
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& controller = root.AddComponent<EnemyController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.NumberOfHorizontalRays = 2;
    controller.NumberOfVerticalRays = 2;
    controller.DefaultParameters.Gravity = 0;
    controller.DefaultParameters.MaxVelocity = {20, 20};
    auto& swim = root.AddComponent<AISimpleFly>();
    swim.Speed = 3;
    swim.GoesRightInitially = engine.GetRandom().Range(0, 1) == 1;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    auto& health = root.AddComponent<Health>();
    health.InitialHealth = 1;
    health.popResult = Health::PopEnum::MiniGems;
    health.HurtBurstAnimation = HurtFx;
    health.DestroySmokeAnimation = SmokeFx;
    health.DestroyDelay = 0.3f;
    health.ShakeIntensity = 0.2f;
    health.DestroySfx = sounds.Clip("baby_squid_pop");
    root.AddComponent<EnemyBehavior>();
}

// A cloud of ink: hurts whoever swims into it, thins and is gone after 1.5 s.
void MakeInk(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Hazards);
    AddSprite(root, Sheet, Ink0, "VisibleParticles");
    auto c = std::make_shared<AnimatorController>("Ink");
    c->AddState("Cloud", 1.5f).Frames({Sprite(engine, Ink0), Sprite(engine, Ink1)}).Loop(false);
    root.AddComponent<Animator>().SetController(c);
    AddCircle(root, 1.1f, true);
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    root.AddComponent<AutoDelete>().DestroySound = SoundBank::Of(engine).Clip("squid_ink");
}

// The eel: a long body box, and one animator layer per stage of the fight, each hotter than
// the one before; layer 0 shows until a discharge weights another.
void MakeEel(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    MakeBossBody(root, EelSwim, {3.6f, 1.4f}, "eel_zap");
    auto c = Flags("BossEel", {"Reacting", "Hurt", "Deflect", "Dying", "Dead", "Zap"});
    for (int look = 0; look < EelLooks; ++look) {
        const int layer = look == 0 ? 0 : c->AddLayer("Stage" + std::to_string(look), 0);
        const int swim = look == 0 ? EelSwim : EelLook2 + EelLookStep * (look - 1);
        AddLooks(*c, engine, layer, {{"Dying", EelDying, "Dying"}, {"Zap", swim + 1, "Zap"}, {"Swim", swim, nullptr}});
    }
    root.AddComponent<Animator>().SetController(c);
    root.GetComponent<AIReact>()->ReactSfx = sounds.Clip("eel_react");
    root.AddComponent<BossEel>();
}

// An electric ball of the eel's star: flies straight, flashing, hurts on touch, gone in 2 s.
void MakeElectroBall(Object& root) {
    Engine& engine = root.GetEngine();
    root.SetLayer(Layers::Hazards);
    AddSprite(root, Sheet, Ball0, "VisibleParticles");
    auto c = std::make_shared<AnimatorController>("ElectroBall");
    c->AddState("Spark", 0.2f).Frames({Sprite(engine, Ball0), Sprite(engine, Ball1)}, 10);
    root.AddComponent<Animator>().SetController(c);
    AddCircle(root, 0.6f, true);
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    root.AddComponent<MagicRing>().Speed = 7;
}

}  // namespace

void RegisterSquidEelTemplates(Engine& engine) {
    engine.RegisterTemplate("Enemies/BossSquid", MakeSquid);
    engine.RegisterTemplate("Enemies/BabySquid", MakeBabySquid);
    engine.RegisterTemplate("Weapons/Ink", MakeInk);
    engine.RegisterTemplate("Enemies/BossEel", MakeEel);
    engine.RegisterTemplate("Weapons/ElectroBall", MakeElectroBall);
}

}  // namespace game
