#include "content/templates/spinner_wheel_templates.h"

#include <memory>

#include "content/sounds/sound_bank.h"
#include "content/templates/boss_template_parts.h"
#include "content/templates/template_parts.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_spinner.h"
#include "enemies/bosses/boss_wheel.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/flickers.h"
#include "enemies/control/health.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/sprite_renderer.h"

namespace game {

using namespace platform;
using namespace template_parts;
using namespace boss_template_parts;

namespace {

constexpr const char* Sheet = "boss_spinner_wheel";
enum Frame { SpinnerIdle = 0, SpinnerPowering = 1, SpinnerSpin0 = 2, SpinnerSpin1 = 3, SpinnerHurt = 4, WheelRider = 8,
             WheelRiderHurt = 9, WheelFrame = 10 };

// The spinner's look: powered down, powering up, spinning (two frames), hurt. "HurtStage"
// counts its hurts for the look to follow.
AnimatorControllerPtr SpinnerAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("BossSpinner");
    for (const char* b : {"Reacting", "Hurt", "Deflect", "Dying", "Dead", "PoweringUp", "Active"})
        c->AddParameter(b, AnimatorParameterType::Bool);
    c->AddParameter("HurtStage", AnimatorParameterType::Int);
    c->AddState("Idle", 1).Frames({SheetSprite(engine, Sheet, SpinnerIdle)});
    c->AddState("PoweringUp", 0.25f).Frames({SheetSprite(engine, Sheet, SpinnerIdle), SheetSprite(engine, Sheet, SpinnerPowering)});
    c->AddState("Spin", 0.1f).Frames({SheetSprite(engine, Sheet, SpinnerSpin0), SheetSprite(engine, Sheet, SpinnerSpin1)});
    c->AddState("Hurt", 1).Frames({SheetSprite(engine, Sheet, SpinnerHurt)});
    c->AddAnyStateTransition("Hurt").When("Dying", AnimatorCondition::If);
    c->AddAnyStateTransition("Hurt").When("Hurt", AnimatorCondition::If).When("Dying", AnimatorCondition::IfNot);
    c->AddAnyStateTransition("Spin")
        .When("Active", AnimatorCondition::If)
        .When("Hurt", AnimatorCondition::IfNot)
        .When("Dying", AnimatorCondition::IfNot);
    c->AddAnyStateTransition("PoweringUp")
        .When("PoweringUp", AnimatorCondition::If)
        .When("Active", AnimatorCondition::IfNot);
    return c;
}

// The wheel's rider: riding, or hurt while "Hurt" or "Dying" shows. "Direction" keeps the
// way it rolled before its last turn.
AnimatorControllerPtr WheelAnimation(Engine& engine) {
    auto c = std::make_shared<AnimatorController>("BossWheel");
    for (const char* b : {"Reacting", "Hurt", "Deflect", "Dying", "Dead"}) c->AddParameter(b, AnimatorParameterType::Bool);
    c->AddParameter("Direction", AnimatorParameterType::Float);
    c->AddState("Ride", 1).Frames({SheetSprite(engine, Sheet, WheelRider)});
    c->AddState("Hurt", 1).Frames({SheetSprite(engine, Sheet, WheelRiderHurt)});
    c->AddAnyStateTransition("Hurt").When("Dying", AnimatorCondition::If);
    c->AddAnyStateTransition("Hurt").When("Hurt", AnimatorCondition::If);
    c->AddAnyStateTransition("Ride").When("Hurt", AnimatorCondition::IfNot).When("Dying", AnimatorCondition::IfNot);
    return c;
}

// The spinner: one body box on "Enemies", a walker that turns at the arena walls, and its
// one speech line.
void MakeSpinner(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, Sheet, SpinnerIdle);
    root.AddComponent<Animator>().SetController(SpinnerAnimation(engine));
    AddBox(root, {3, 3}, {0, -0.5f}, true);
    AddBossController(root, -30);
    auto& walk = root.AddComponent<AISimpleWalk>();
    walk.Speed = 6;
    walk.GoesRightInitially = false;
    walk.maskLayer = Layers::Bit(Layers::Platforms);
    auto& health = AddBossHealth(root, 4, 3.5f);
    health.MinHurtDamage = 4;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 8;
    react.ReactSfx = sounds.Clip("spinner_boot");
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddLines(root, {"Intruder detected. Spinning up."});
    auto& spinner = root.AddComponent<BossSpinner>();
    spinner.SpeakSfx = sounds.Clip("boss_speak");
    spinner.LandSfx = sounds.Clip("spinner_land");
    spinner.BootSfx = sounds.Clip("spinner_boot");
    spinner.ActiveSfx = sounds.Clip("spinner_blades");
    spinner.StartSfx = sounds.Clip("spinner_start");
    spinner.StopSfx = sounds.Clip("spinner_stop");
    spinner.SpinSfx = sounds.Clip("spinner_spin");
}

// The wheel: its rider on the root (the body box and the look, "Direction" keeping the way
// it rolled before each turn) and the big wheel as a child that turns, flashes and bursts.
void MakeWheel(Object& root) {
    Engine& engine = root.GetEngine();
    SoundBank& sounds = SoundBank::Of(engine);
    BossBody(root, Sheet, WheelRider).SetSortingOrder(1);
    root.AddComponent<Animator>().SetController(WheelAnimation(engine));
    // From the floor the rim stands on (1 unit below the object) to the wheel's top.
    AddBox(root, {3.6f, 4}, {0, 1}, true);
    AddBossController(root, -30);
    auto& walk = root.AddComponent<AISimpleWalk>();
    walk.Speed = 5;
    walk.GoesRightInitially = false;
    walk.maskLayer = Layers::Bit(Layers::Platforms);
    auto& health = AddBossHealth(root, 6, 2);
    health.MinHurtDamage = BossWheel::OpenHurtDamage;
    auto& react = root.AddComponent<AIReact>();
    react.radius = 24;
    root.AddComponent<GiveDamageToPlayer>().DamageToGive = 1;
    AddLines(root, {"Ha! Fresh meat for the wheel!", "Round and round you go!"});
    Object& wheelObject = AddChild(root, "Wheel", {0, 1, 0});
    AddSprite(wheelObject, Sheet, WheelFrame, "Characters");
    wheelObject.AddComponent<Flickers>();
    wheelObject.AddComponent<PixelBurst>();
    auto& wheel = root.AddComponent<BossWheel>();
    wheel.WheelObject = wheelObject;
    wheel.WheelSpeed = 144;  // the rim's speed matches the walk
    wheel.SpeakSfx = sounds.Clip("boss_speak");
    wheel.SlamSound = sounds.Clip("wheel_slam");
    wheel.RevSound = sounds.Clip("wheel_rev");
    wheel.LandSfx = sounds.Clip("wheel_land");
}

}  // namespace

void RegisterSpinnerWheelTemplates(Engine& engine) {
    engine.RegisterTemplate("Enemies/BossSpinner", MakeSpinner);
    engine.RegisterTemplate("Enemies/BossWheel", MakeWheel);
}

}  // namespace game
