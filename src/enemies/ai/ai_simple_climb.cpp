/*
 * Each frame the checks may reverse the climbing direction, then the direction times Speed goes to
 * the EnemyController as vertical force. Contacts, the end of the wall and triggers all meet in
 * ChangeDirection, whose canChange lock drops further turns until EnableChange reopens it. The
 * starting direction comes from the object's scale and is remembered with the pose for a respawn.
 */
#include "enemies/ai/ai_simple_climb.h"

#include "enemies/control/enemy_controller.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Layers;
using platform::Vec3;

void AISimpleClimb::Awake() {
    _controller = GetComponent<EnemyController>();
    _orgSpeed = Speed;
    TakeStartFromScale();
}

// Again when the scene starts: the level builder sets the scale after creation.
void AISimpleClimb::Start() {
    TakeStartFromScale();
    // Must follow TakeStartFromScale, which sets the probe's y offset back to 1.
    if (auto* sprite = GetComponent<platform::SpriteRenderer>(); sprite && sprite->FlipY) _wallProbeOffset.y = -1;
}

void AISimpleClimb::TakeStartFromScale() {
    const Vec3 scale = GetTransform().LocalScale();
    // Scale y 1 gives direction (0, 1) and so a force of -Speed, which is down; any other value
    // starts it upwards.
    GoesRightInitially = scale.y == 1;
    _direction = {0, GoesRightInitially ? 1.0f : -1.0f};
    _start.Remember(GetTransform(), _direction);
    _wallProbeOffset = {-0.25f * scale.x, 1, 0};
}

void AISimpleClimb::Update() {
    CheckForWalls();
    if (AvoidFalling) CheckForHoles();
    if (EnemyController* controller = _controller.Get()) controller->SetVerticalForce(-(_direction.y * Speed));
}

// At a ceiling on the way up, at a floor on the way down.
void AISimpleClimb::CheckForWalls() {
    EnemyController* controller = _controller.Get();
    if (!controller) return;
    // Only contact on the side it moves towards counts, so a ceiling it has just turned from can't
    // turn it back.
    if ((_direction.y <= 0 && controller->State.IsCollidingAbove) ||
        (_direction.y >= 0 && controller->State.IsCollidingBelow))
        ChangeDirection();
}

// The wall it clings to has ended.
void AISimpleClimb::CheckForHoles() {
    const Vec3 p = GetTransform().Position();
    const Vec3 scale = GetTransform().LocalScale();
    const platform::Vec2 origin{p.x + _direction.x * _wallProbeOffset.x - 0.5f * scale.x,
                                p.y + scale.y * _wallProbeOffset.y};
    const auto mask = Layers::Bit(Layers::Platforms) | Layers::Bit(Layers::OneWayPlatforms);
    if (!BriskTools::BriskRayCast(GetEngine(), origin, {-scale.x, 0}, _wallProbeLength, mask)) ChangeDirection();
}

void AISimpleClimb::ChangeDirection() {
    if (!canChange) return;
    // Without the lock, a probe still over the gap would turn it again in the next frame.
    canChange = false;
    StartRoutine(EnableChange(ChangeLockSeconds));
    _direction = -_direction;
    if (ShouldFlip) {
        Vec3 s = GetTransform().LocalScale();
        // CheckForHoles scales its probe height by y, so this flip also moves the probe to the
        // object's other end.
        GetTransform().SetLocalScale({s.x, -s.y, s.z});
    }
}

platform::Routine AISimpleClimb::EnableChange(float duration) {
    co_await platform::Wait(duration);
    canChange = true;
}

void AISimpleClimb::OnTriggerEnter2D(platform::Collider2D&) { ChangeDirection(); }

void AISimpleClimb::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) {
    _direction = _start.Restore(GetTransform());
    GetObject().SetActive(true);
}

}  // namespace game
