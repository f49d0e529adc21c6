/*
 * Adjusts a separate walker from what the sensor reports and feeds the animator from the enemy
 * controller. Start caches the neighbouring components and the walker's own speed, which
 * FixedUpdate then uses as its base. Parts may be missing: animation needs just the animator,
 * while the walk settings need both sensor and walker. The two wall queries change nothing and
 * share Facing for their direction.
 */
#include "enemies/creatures/guard.h"

#include "enemies/ai/ai_simple_walk.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/enemy_controller.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void Guard::Start() {
    _controller = GetComponent<EnemyController>();
    _animator = GetComponent<Animator>();
    _walk = GetComponent<AISimpleWalk>();
    _react = GetComponent<AIReact>();
    _rigid = GetComponent<Rigidbody2D>();
    _renderer = GetComponent<SpriteRenderer>();
    if (AISimpleWalk* walk = _walk.Get()) orgSpeed = walk->Speed;
    // One of three looks, one animator layer each.
    if (Animator* animator = _animator.Get()) {
        for (int layer = 0; layer < 3; ++layer) animator->SetLayerWeight(layer, 0);
        animator->SetLayerWeight(GetEngine().GetRandom().Range(0, 2), 1);
    }
}

void Guard::FixedUpdate() {
    if (Animator* animator = _animator.Get()) {
        const EnemyController* controller = _controller.Get();
        BriskTools::UpdateAnimatorBool(animator, "Grounded", controller && controller->State.IsCollidingBelow);
        BriskTools::UpdateAnimatorFloat(animator, "vSpeed", controller ? controller->Speed().y : 0);
    }
    AIReact* react = _react.Get();
    AISimpleWalk* walk = _walk.Get();
    if (!react || !walk) return;
    // A guard that has seen the player follows it off ledges.
    walk->AvoidFalling = !react->Reacting;
    // Written on every step from orgSpeed, so it drops back when the sensor stops and overrides a
    // speed set elsewhere.
    if (SpeedUpToAttack) walk->Speed = react->Reacting ? orgSpeed * AttackSpeedFactor : orgSpeed;
}

float Guard::Facing() const {
    const AISimpleWalk* walk = _walk.Get();
    // Without a walker the x scale decides, and scale 1 then means left.
    return walk ? walk->Direction().x : -GetTransform().LocalScale().x;
}

bool Guard::SeesWall() const {
    const Vec2 p = GetTransform().Position().xy();
    const RaycastHit2D hit =
        BriskTools::BriskRayCast(GetEngine(), p, {1.5f * Facing(), 0}, WallRayLength, WallMask, true, Color::Yellow());
    const EnemyController* controller = _controller.Get();
    // The ray can hit in mid-air too; the ground test turns that into a no.
    return hit && controller && controller->State.IsCollidingBelow;
}

bool Guard::SeesHighWall() const {
    const Vec2 p = GetTransform().Position().xy() + Vec2{0, HighWallHeight};
    return static_cast<bool>(
        BriskTools::BriskRayCast(GetEngine(), p, {Facing(), 0}, WallRayLength, WallMask, true, Color::Black()));
}

}  // namespace game
