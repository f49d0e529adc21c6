/*
 * Pushes the EnemyController sideways each physics step and looks for walls and ledges with rays
 * measured from the sprite in Awake. Start launches Startup, and until its delay has passed the
 * walker is held at zero force. Both probes turn it through ChangeDirection, which can refuse.
 * Disable and Walk switch probing and Speed together, while jumps run beside this in their own
 * routine.
 */
#include "enemies/ai/ai_simple_walk.h"

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "level_objects/platforms/conveyor.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

void AISimpleWalk::Awake() {
    _controller = GetComponent<EnemyController>();
    _box = GetComponent<platform::BoxCollider2D>();
    _renderer = GetComponent<platform::SpriteRenderer>();
    _direction = {GoesRightInitially ? 1.0f : -1.0f, 0};
    RememberStart();
    if (platform::SpriteRenderer* r = _renderer.Get(); r && r->GetSprite()) {
        const platform::Rect bounds = r->WorldBounds();
        // The rays start at the object's position, so half the sprite plus 0.05 reaches just past
        // its edge: a sprite 1 unit high gives 0.55.
        _ledgeRayLength = 0.05f + bounds.height / 2;
        _wallRayLength = WallOffset + 0.05f + bounds.width / 2;
    }
    // Done before _orgSpeed is taken, so Walk restores the randomised speed. Speed 2 with
    // SpeedRandomizer 0.5 ends between 1.5 and 2.5.
    if (SpeedRandomizer != 0) Speed += GetEngine().GetRandom().Range(-SpeedRandomizer, SpeedRandomizer);
    _orgSpeed = Speed;
}

// Again after the level builder has mirrored or turned it, so a respawn keeps its way.
void AISimpleWalk::Start() {
    RememberStart();
    StartRoutine(Startup());
}

void AISimpleWalk::RememberStart() {
    _start.Remember(GetTransform(), _direction);
}

platform::Routine AISimpleWalk::Startup() {
    co_await platform::Wait(StartupDelay);
    CheckForConveyor();
    _started = true;
    if (JumpForce > 0) StartRoutine(Jump(JumpRate));
}

platform::Routine AISimpleWalk::ResetColliding(float duration) {
    co_await platform::Wait(duration);
    IsColliding = false;
}

platform::Routine AISimpleWalk::Jump(float duration) {
    co_await platform::Wait(duration);
    EnemyController* controller = _controller.Get();
    // Off the ground it skips this jump and, with AlwaysJumping, tries again after another
    // JumpRate. Successful jumps are three JumpRates apart: two before snapping returns, one in
    // the next Jump.
    if (controller && controller->State.IsCollidingBelow) {
        controller->SnapToFloor = false;
        if (_needsToThink) controller->SetVerticalForce(JumpForce);
        co_await platform::Wait(2 * JumpRate);
        // Fetched again because the controller may have gone during the wait.
        if ((controller = _controller.Get())) controller->SnapToFloor = true;
    }
    if (AlwaysJumping) StartRoutine(Jump(JumpRate));
}

void AISimpleWalk::FixedUpdate() {
    EnemyController* controller = _controller.Get();
    if (!_started) {
        if (controller) controller->SetHorizontalForce(0);
        return;
    }
    // With Speed 0 the last force set (0 after Disable) stays.
    if (Speed > 0 && controller) controller->SetHorizontalForce(Speed * _direction.x);
    if (!_needsToThink) return;
    if (TurnAtWalls) CheckForWalls();
    CheckForHoles();
}

platform::RaycastHit2D AISimpleWalk::Ray(Vec2 origin, Vec2 direction, float length) const {
    return BriskTools::BriskRayCast(GetEngine(), origin, direction, length, maskLayer);
}

// Rays "down" point up for a walker hanging upside down.
float AISimpleWalk::DownY() const { return GetTransform().LocalScale().y < 0 ? 1.0f : -1.0f; }

void AISimpleWalk::CheckForWalls() {
    if (Speed == 0) return;
    if (!Ray(GetTransform().Position().xy(), {_direction.x, 0}, _wallRayLength)) return;
    IsColliding = true;
    StartRoutine(ResetColliding(0.25f));
    ChangeDirection("there's a wall.");
}

void AISimpleWalk::CheckForHoles() {
    Grounded = false;
    const Vec3 p = GetTransform().Position();
    const float halfWidth = _box ? _box->Bounds().width / 2 : 0;
    // Cast from the leading edge, so a ledge is noticed before the centre passes it: at x 5, going
    // right with a box 1 wide, the ray starts at 5.5.
    platform::RaycastHit2D hit = Ray({p.x + _direction.x * halfWidth, p.y}, {0, DownY()}, _ledgeRayLength);
    if (!hit) {
        if (AvoidFalling) ChangeDirection("there's a hole.");
        return;
    }
    Grounded = true;
    EnemyController* controller = _controller.Get();
    // Repeats on each physics step that finds a Health under the leading edge, not just on
    // landing.
    if (controller && controller->State.WasGroundedLastFrame && JumpDamage > 0 && _needsToThink)
        if (platform::Object* under = hit.GetObject())
            if (auto* health = under->GetComponent<Health>()) health->TakeDamage(JumpDamage, under, false);
}

// Called once, at the end of Startup, so a conveyor reached later doesn't change Speed.
void AISimpleWalk::CheckForConveyor() {
    platform::RaycastHit2D hit = Ray(GetTransform().Position().xy(), {0, DownY()}, _ledgeRayLength);
    if (platform::Object* under = hit.GetObject(); under && under->GetComponent<Conveyor>()) Speed *= 3;
}

void AISimpleWalk::ChangeDirection(const std::string&) {
    const float height = _box ? _box->Bounds().height : 0;
    // In the air the ledge ray misses on every step; with NeedsGroundToChangeDirection this test
    // keeps a jumping walker from flipping each time.
    if (!Ray(GetTransform().Position().xy(), {0, -1}, 1.25f * height) && NeedsGroundToChangeDirection) return;
    _direction = -_direction;
    if (ShouldFlip) {
        Vec3 s = GetTransform().LocalScale();
        GetTransform().SetLocalScale({-s.x, s.y, s.z});
    }
}

void AISimpleWalk::Disable() {
    _needsToThink = false;
    Speed = 0;
    // FixedUpdate sends nothing at Speed 0, so without this the last force would carry it on.
    if (EnemyController* controller = _controller.Get()) controller->SetHorizontalForce(0);
}

void AISimpleWalk::Walk() {
    _needsToThink = true;
    Speed = _orgSpeed;
}

void AISimpleWalk::HardDisable() {
    Disable();
    ShouldFlip = false;
    AvoidFalling = false;
    TurnAtWalls = false;
    // Otherwise StopShooting would call Walk after the next burst and set it going again.
    if (auto* shooter = GetComponent<AIShootOnSight>()) shooter->StopToShoot = false;
}

// Speed and _needsToThink are left alone, so a disabled walker comes back disabled.
void AISimpleWalk::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) {
    // The facing comes back with the direction, or it would walk backwards.
    _direction = _start.Restore(GetTransform());
    GetObject().SetActive(true);
}

}  // namespace game
