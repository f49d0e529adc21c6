/*
 * Steers a bat by plain translation: each physics step it moves towards the sensed target or stays
 * put. Start's ground ray settles _inAir once, and the first chase step sets flying; either one
 * keeps the wings going. Chase reads reaction without a test, so it relies on FixedUpdate having
 * checked the sensor.
 */
#include "enemies/creatures/bat.h"

#include <cmath>

#include "enemies/control/ai_react.h"
#include "enemies/creatures/swim_steps.h"
#include "game/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

// 1. parts and place; whether it starts in the air
void Bat::Awake() {
    orgPosition = GetTransform().Position().xy();
    animator = GetComponent<Animator>();
    sprite = GetComponent<SpriteRenderer>();
    reaction = GetComponent<AIReact>();
}

void Bat::Start() {
    const Vec2 p = GetTransform().Position().xy();
    _inAir = !BriskTools::BriskRayCast(GetEngine(), p, {0, -1}, GroundRay, Layers::Bit(Layers::Platforms), true,
                                       Color::Yellow());
}

void Bat::FixedUpdate() {
    const AIReact* sensor = reaction.Get();
    // A refused chase leaves before the animator update, so the wings keep their last state.
    if (sensor && sensor->Reacting && !Chase(GetTime().DeltaTime())) return;
    // 3. the wings
    BriskTools::UpdateAnimatorBool(animator.Get(), "Flying", flying || _inAir);
}

// 2. after the sensed player, unless player one is gone or swimming
bool Bat::Chase(float dt) {
    const CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
    const Object* target = reaction->Target.Get();
    if (!player || player->BehaviorState.Swimming || !target) return false;
    flying = true;
    const Vec2 p = GetTransform().Position().xy();
    const Vec2 goal = target->GetTransform().Position().xy();
    const float x = swim_steps::Toward(p.x, goal.x, FlutterSpeed, dt);
    if (SpriteRenderer* s = sprite.Get()) s->FlipX = x < 0 && std::abs(p.x - goal.x) > 1;
    // With YOffset 3 and the target at y 5 the argument is zero at y 7, the height it aims for.
    float y = swim_steps::TowardHeight(p.y - YOffset - goal.y + 1, FlutterSpeed, dt);
    const Animator* a = animator.Get();
    if (StopAtWater && a && a->GetBool("Underwater")) y = FlutterSpeed * dt;
    GetTransform().Translate({x, y, 0});
    return true;
}

}  // namespace game
