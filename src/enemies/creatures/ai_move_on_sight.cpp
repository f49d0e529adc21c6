/*
 * Looks left and right for the player layer every frame, pushes the BriskController toward what it
 * sees until within StopDistance, and flips the object by the sign of its x scale. The direction
 * is kept between frames, so losing sight ends the push but not the facing.
 */
#include "enemies/creatures/ai_move_on_sight.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

void AIMoveOnSight::Start() {
    _controller = GetComponent<BriskController>();
    _animator = GetComponent<platform::Animator>();
    _direction = {1, 0};
    _facingModifier = CharacterFacingRight ? -1 : 1;
}

void AIMoveOnSight::Update() {
    // 1. the eyes
    _distance = 0;
    const Vec3 p = GetTransform().Position();
    const Vec3 scale = GetTransform().LocalScale();
    const Vec2 eye{p.x, p.y + scale.y / 2};
    const auto player = platform::Layers::Bit(platform::Layers::Player);
    const platform::Color gray{0.5f, 0.5f, 0.5f, 1};

    // 2.-3. left, then right; the right one wins
    const auto left = BriskTools::BriskRayCast(GetEngine(), eye, {-1, 0}, ViewDistance, player, true, gray);
    if (left) {
        _direction = {-1, 0};
        _distance = left.distance;
    }
    const auto right = BriskTools::BriskRayCast(GetEngine(), eye, {1, 0}, ViewDistance, player, true, gray);
    if (right) {
        _direction = {1, 0};
        // The distance is replaced along with the side, so with players on both sides StopDistance
        // is tested against the right one, even if the left is nearer.
        _distance = right.distance;
    }
    const float force = (left || right) && _distance > StopDistance ? _direction.x * Speed : 0;

    // 4.-5. go, facing the way it last saw a player
    if (BriskController* controller = _controller.Get()) controller->SetHorizontalForce(force);
    // The absolute value drops last frame's flip. With CharacterFacingRight and an x scale of 2,
    // width is -2: facing right sets 2, facing left -2.
    const float width = std::fabs(scale.x) * static_cast<float>(_facingModifier);
    GetTransform().SetLocalScale({_direction.x > 0 ? -width : width, scale.y, scale.z});
    // 6.
    if (BriskController* controller = _controller.Get())
        BriskTools::UpdateAnimatorFloat(_animator.Get(), "Speed", std::fabs(controller->Speed().x));
}

}  // namespace game
