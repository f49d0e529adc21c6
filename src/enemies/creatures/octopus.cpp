/*
 * Runs egg, chase and sinking as a chain of flags read by FixedUpdate. The sensor branch comes
 * first and ends the step, so SinkBack waits while it is taken; the first chase step that moves
 * sets started, which later launches the Sink routine. That routine sets sinking, and SinkBack
 * then does the travelling. Gravity follows the phase through SetGravity, so Awake has to find the
 * body before it handles an egg.
 */
#include "enemies/creatures/octopus.h"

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

// 1. parts and place; an egg sinks
void Octopus::Awake() {
    orgPosition = GetTransform().Position().xy();
    animator = GetComponent<Animator>();
    sprite = GetComponent<SpriteRenderer>();
    reaction = GetComponent<AIReact>();
    rigid = GetComponent<Rigidbody2D>();
    collider = GetComponent<BoxCollider2D>();
    if (!Hatched) SetGravity(EggGravity);
}

void Octopus::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    const AIReact* sensor = reaction.Get();
    if (sensor && sensor->Reacting && thinking) {
        // 2. hatch, then chase a swimming player one
        if (!Hatched) Hatch();
        Chase(dt);
        return;
    }
    // 3. drifting back down to its start
    if (sinking) {
        SinkBack(dt);
        return;
    }
    // 4. the first chase over, it sinks back once
    if (started && !_sinkStarted) {
        // Set once and not cleared, so later chases start no new routine.
        _sinkStarted = true;
        sinkRoutine = StartRoutine(Sink(SinkDelay));
    }
}

// Hatching asks for the sensor alone, not for a swimming player, so an egg can open and then hang
// still.
void Octopus::Hatch() {
    Hatched = true;
    BriskTools::UpdateAnimatorBool(animator.Get(), "Hatched", true);
    SetGravity(0);
}

void Octopus::Chase(float dt) {
    const CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
    const Object* target = reaction->Target.Get();
    if (!player || !player->BehaviorState.Swimming || !target) return;
    const Vec2 p = GetTransform().Position().xy();
    const Vec2 goal = target->GetTransform().Position().xy();
    const float x = swim_steps::Toward(p.x, goal.x, FlutterSpeed, dt);
    if (SpriteRenderer* s = sprite.Get()) s->FlipX = x > 0 && std::abs(p.x - goal.x) > 1;
    // The argument is zero one unit below the target: target at y 5, octopus at y 4.
    const float y = swim_steps::TowardHeight(p.y - goal.y + 1, FlutterSpeed, dt);
    GetTransform().Translate({x, y, 0});
    SetGravity(0);
    started = true;
    sinking = false;
}

void Octopus::SinkBack(float dt) {
    const Vec3 local = GetTransform().LocalPosition();
    if (local.y <= orgPosition.y + RestAbove) return;
    GetTransform().Translate({swim_steps::Toward(local.x, orgPosition.x, FlutterSpeed, dt), -FlutterSpeed * dt, 0});
}

// An override has to set sinking itself, as SinkBack does not run without it.
Routine Octopus::Sink(float duration) {
    co_await Wait(duration);
    sinking = true;
    SetGravity(SinkGravity);
}

// Weightless it hangs where it is: a fall begun as an egg does not carry on.
void Octopus::SetGravity(float scale) {
    Rigidbody2D* body = rigid.Get();
    if (!body) return;
    body->SetGravityScale(scale);
    if (scale == 0) body->SetVelocity({0, 0});
}

}  // namespace game
