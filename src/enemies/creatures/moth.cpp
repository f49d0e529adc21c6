/*
 * Picks one of two movements each physics step, Flutter while the sensor reacts and Settle
 * otherwise, then sets glow, light and animation from one shared value. That value joins flying,
 * which the movements update, with _inAir, which Start's ground ray fixes once. The rays all use
 * mask, so it decides what counts as ground or ceiling.
 */
#include "enemies/creatures/moth.h"

#include "enemies/control/ai_react.h"
#include "enemies/creatures/swim_steps.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/light_2d.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

// 1. parts, place, and whether it starts in the air
void Moth::Awake() {
    animator = GetComponent<Animator>();
    reaction = GetComponent<AIReact>();
    lightRenderer = GetObject().GetNthComponentInChildren<SpriteRenderer>(1);
    light = GetComponent<Light2D>();
}

void Moth::Start() {
    orgPosition = GetTransform().Position().xy();
    _inAir = !BriskTools::BriskRayCast(GetEngine(), orgPosition, {0, -1}, GroundRay, mask, true, Color::Yellow());
}

void Moth::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    const AIReact* sensor = reaction.Get();
    if (sensor && sensor->Reacting)
        Flutter(dt);
    else
        Settle(dt);
    // 4. lit while airborne
    const bool lit = flying || _inAir;
    if (SpriteRenderer* glow = lightRenderer.Get()) glow->SetEnabled(lit);
    if (Light2D* l = light.Get()) l->SetEnabled(lit);
    BriskTools::UpdateAnimatorBool(animator.Get(), "Flying", lit);
}

// 2. up and about, never through a ceiling
void Moth::Flutter(float dt) {
    flying = true;
    Random& random = GetEngine().GetRandom();
    const int a = random.Range(-4, 3);
    const int b = random.Range(0, 7);
    const Vec2 p = GetTransform().Position().xy();
    const bool blocked = static_cast<bool>(BriskTools::BriskRayCast(GetEngine(), p + Vec2{0, 0.5f}, {0, 1}, 0.5f, mask));
    // As b is not negative, a flutter step loses no height: a of -2 and b of 5 move it 0.04 left
    // and 0.1 up at speed 1 and 0.02 s. Under a ceiling just the sideways part is left.
    const float up = blocked ? 0 : FlutterSpeed * static_cast<float>(b) * dt;
    GetTransform().Translate({FlutterSpeed * static_cast<float>(a) * dt, up, 0});
}

// 3. resting on ground, or drifting back down towards its place
void Moth::Settle(float dt) {
    const Vec2 p = GetTransform().Position().xy();
    if (BriskTools::BriskRayCast(GetEngine(), p, {0, -1}, LandedRay, mask)) {
        // One that began on the ground goes dark on landing; one that began in the air stays lit.
        flying = _inAir;
        return;
    }
    const float x = swim_steps::Toward(GetTransform().LocalPosition().x, orgPosition.x, FlutterSpeed, dt);
    GetTransform().Translate({x, -FlutterSpeed * dt, 0});
}

}  // namespace game
