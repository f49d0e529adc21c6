/*
 * Puts the parts that bosses share onto an object: health with its sounds, a physics body with its
 * controller, and spoken lines. Each of these helpers returns the component it added, so the
 * caller can go on tuning it. BossAnimator differs in that it only builds a controller, which the
 * caller has to attach.
 */
#include "content/templates/boss_template_parts.h"

#include <iterator>
#include <memory>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "content/templates/template_parts.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/chat/ai_say_things.h"
#include "platform/physics/physics.h"

namespace game::boss_template_parts {

using namespace platform;

// states must not be empty, since its last entry becomes the default. others adds parameters of
// any type beyond the bools and the two speeds.
AnimatorControllerPtr BossAnimator(Engine& engine, const char* sheet, const char* name,
                                   std::initializer_list<const char*> bools, std::initializer_list<LookState> states,
                                   std::initializer_list<LookParameter> others) {
    auto c = std::make_shared<AnimatorController>(name);
    for (const char* b : bools) c->AddParameter(b, AnimatorParameterType::Bool);
    c->AddParameter("Speed", AnimatorParameterType::Float).AddParameter("SpeedY", AnimatorParameterType::Float);
    for (const LookParameter& p : others) c->AddParameter(p.name, p.type);
    std::vector<const char*> earlier;
    for (const LookState& s : states) {
        c->AddState(s.name, 1).Frames({template_parts::SheetSprite(engine, sheet, s.frame)});
        AnimatorTransition& t = c->AddAnyStateTransition(s.name);
        if (s.flag) t.When(s.flag, AnimatorCondition::If);
        // Needing each earlier flag clear leaves one transition open at a time: with flags A and B
        // and a fallback, the conditions are A; B without A; neither.
        for (const char* e : earlier) t.When(e, AnimatorCondition::IfNot);
        if (s.flag) earlier.push_back(s.flag);
    }
    // The fallback state is entered first: it is the default once it is set so.
    c->SetDefaultState(std::data(states)[states.size() - 1].name);
    return c;
}

// Clips are looked up here, as the object is built; a name the bank lacks gives a null clip.
Health& AddBossHealth(Object& root, int health, float destroyDelay) {
    SoundBank& sounds = SoundBank::Of(root.GetEngine());
    auto& h = root.AddComponent<Health>();
    h.InitialHealth = health;
    h.DestroyDelay = destroyDelay;
    h.popResult = Health::PopEnum::Gems;
    h.HurtEffect = "FX/EnemyHurt";
    h.DestroySmokeAnimation = "FX/EnemySmoke";
    h.ShakeIntensity = 0.5f;
    h.ReallyHurtSfx = sounds.Clip("enemy_really_hurt");
    h.HurtSfx = sounds.Clip("enemy_hurt");
    h.DeflectSfx = sounds.Clip("enemy_deflect");
    h.DestroySfx = sounds.Clip("boss_dead");
    return h;
}

// Physics forces do not move a kinematic body, so gravity goes into the controller's parameters
// instead.
EnemyController& AddBossController(Object& root, float gravity) {
    root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
    auto& controller = root.AddComponent<EnemyController>();
    controller.PlatformMask = Layers::Bit(Layers::Platforms);
    controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
    controller.NumberOfHorizontalRays = 4;
    controller.NumberOfVerticalRays = 4;
    controller.DefaultParameters.Gravity = gravity;
    controller.DefaultParameters.MaxVelocity = {20, 30};
    return controller;
}

AISayThings& AddLines(Object& root, std::initializer_list<const char*> lines) {
    auto& say = root.AddComponent<AISayThings>();
    for (const char* line : lines) say.thingsToSay.push_back({line, 0});
    return say;
}

}  // namespace game::boss_template_parts
