/*
 * Moves an eel by translation in one of two modes per physics step: Chase when the sensor reacts
 * and thinking is set, Patrol otherwise. Both use FlutterSpeed, which the hurt check raises before
 * the mode is picked, so that same step already runs at the new speed. The x scale carries the
 * heading between them: Chase sets it and Patrol goes on from there.
 */
#include "enemies/creatures/eel.h"

#include "enemies/control/ai_react.h"
#include "enemies/creatures/swim_steps.h"
#include "game/game_manager.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void Eel::Awake() {
    orgPosition = GetTransform().Position().xy();
    animator = GetComponent<Animator>();
    sprite = GetComponent<SpriteRenderer>();
    reaction = GetComponent<AIReact>();
    rigid = GetComponent<Rigidbody2D>();
    damage = GetComponent<GiveDamageToPlayer>();
}

void Eel::Start() { mask = Layers::Bit(Layers::Platforms); }

void Eel::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    // 1. the first hurt angers it for good
    const Animator* a = animator.Get();
    // The angry latch makes this a single rise, from the default 1.5 to 3.5, however long "Hurt"
    // stays set.
    if (!angry && a && a->GetBool("Hurt")) {
        angry = true;
        FlutterSpeed += AngerSpeed;
        if (GiveDamageToPlayer* bite = damage.Get()) bite->DamageToGive += AngerDamage;
    }
    // 2. after a swimming player one
    const AIReact* sensor = reaction.Get();
    // When player one is not swimming, a reacting sensor still ends the step here, so the eel
    // waits instead of patrolling.
    if (sensor && sensor->Reacting && thinking) {
        Chase(dt);
        return;
    }
    // 3. otherwise along its facing, slowly sinking
    Patrol(dt);
}

void Eel::Chase(float dt) {
    const CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
    const Object* target = reaction->Target.Get();
    if (!player || !player->BehaviorState.Swimming || !target) return;
    const Vec2 p = GetTransform().Position().xy();
    const Vec2 goal = target->GetTransform().Position().xy();
    const float x = swim_steps::Toward(p.x, goal.x, FlutterSpeed, dt);
    // It faces left at scale 1.
    GetTransform().SetLocalScale({x < 0 ? 1.0f : -1.0f, 1, 0});
    const float y = swim_steps::TowardHeight(p.y - goal.y, FlutterSpeed, dt);
    GetTransform().Translate({x, y, 0});
    if (Rigidbody2D* body = rigid.Get()) body->SetGravityScale(0);
}

void Eel::Patrol(float dt) {
    const Vec2 p = GetTransform().Position().xy();
    Vec3 scale = GetTransform().LocalScale();
    if (BriskTools::BriskRayCast(GetEngine(), p, {-scale.x, 0}, PatrolRay, mask)) {
        scale.x = -scale.x;
        GetTransform().SetLocalScale(scale);
    }
    // At scale 1, speed 1.5 and a step of 0.02 s it moves 0.03 left and 0.003 down.
    GetTransform().Translate({-scale.x * FlutterSpeed * dt, -FlutterSpeed * dt / 10, 0});
}

}  // namespace game
