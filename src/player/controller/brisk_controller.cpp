#include "player/controller/brisk_controller.h"

#include <array>
#include <cmath>

#include "level_objects/platforms/conveyor.h"
#include "level_objects/platforms/ice_floor.h"
#include "level_objects/platforms/path_follow.h"
#include "level_objects/platforms/rotating_platform.h"

namespace game {

using platform::Layers;
using platform::RaycastHit2D;
using platform::Vec2;
using platform::Vec3;
namespace mathf = platform::mathf;

namespace {
// How far the side pass lifts the box onto a low ledge in one step, at least.
constexpr float StepUp = 0.125f;
// The farthest the feet follow the ground down in one step (a melee dash at run speed down a
// 45-degree slope is 0.4).
constexpr float MaxGroundFollow = 0.5f;

// Fans divide their span by n - 1.
int RayCount(int configured) { return configured < 2 ? 2 : configured; }

// Degrees between a surface normal and straight up.
float AngleFromUp(Vec2 normal) { return std::atan2(std::fabs(normal.x), normal.y) * mathf::Rad2Deg; }
}  // namespace

// ------------------------------------------------------------------ creation

void BriskController::Awake() {
    FindParts();
    State = BriskControllerState{};
    _platformMaskSave = PlatformMask;
    PlatformMask |= EdgeColliderPlatformMask | MovingPlatformMask;
    _originalGravity = Parameters().Gravity;
    _originalParameters = BriskControllerParameters{};
    _originalParameters.MaxVelocity = DefaultParameters.MaxVelocity;
    State.Reset();
    SetRaysParameters();
}

// Parts added after the controller (outside a scene build) are found here.
void BriskController::Start() {
    FindParts();
    SetRaysParameters();
}

void BriskController::FindParts() {
    _physics = &platform::PhysicsWorld::Of(GetEngine());
    if (!_boxCollider) _boxCollider = GetComponent<platform::BoxCollider2D>();
    if (!_rigidbody) _rigidbody = GetComponent<platform::Rigidbody2D>();
    if (!_characterBehavior) _characterBehavior = GetComponent<BriskControllerCharacter>();
}

// ------------------------------------------------------------------ forces and switches

void BriskController::AddForce(Vec2 force) {
    _speed += force;
    _externalForce += force;
}
void BriskController::AddHorizontalForce(float x) {
    _speed.x += x;
    _externalForce.x += x;
}
void BriskController::AddVerticalForce(float y) {
    _speed.y += y;
    _externalForce.y += y;
}
void BriskController::SetForce(Vec2 force) {
    _speed = force;
    _externalForce = force;
}
void BriskController::SetHorizontalForce(float x) {
    _speed.x = x;
    _externalForce.x = x;
}
void BriskController::SetVerticalForce(float y) {
    _speed.y = y;
    _externalForce.y = y;
}

void BriskController::NoFall() { _noFall = true; }

void BriskController::NoGravity() {
    BriskCharacterReadout c = _characterBehavior ? _characterBehavior->ReadForController() : BriskCharacterReadout{};
    if (c.NumberOfJumpsLeft >= 1) _freezeY = true;
}

void BriskController::ResetGravity() {
    _externalForce.y = 0;
    _freezeY = false;
    _noFall = false;
    Parameters().Gravity = _originalGravity;
}

void BriskController::CollisionsOn() { PlatformMask = _platformMaskSave | EdgeColliderPlatformMask | MovingPlatformMask; }

void BriskController::CollisionsOff() { PlatformMask = 0; }

platform::Routine BriskController::DisableCollisions(float duration) {
    CollisionsOff();
    co_await platform::Wait(duration);
    CollisionsOn();
}

void BriskController::ResetParameters() { _overrideParameters = &DefaultParameters; }

void BriskController::SlowFall(float factor) {
    _fallSlowFactor = factor;
    if (_rigidbody) _rigidbody->SetGravityScale(factor);
}

void BriskController::SlowJump(float factor) { _jumpSlowFactor = factor; }

// ------------------------------------------------------------------ geometry

Vec3 BriskController::ColliderCenter() const {
    Vec2 offset = _boxCollider ? _boxCollider->Offset : Vec2{};
    Vec3 scale = GetTransform().LocalScale();
    return {offset.x * scale.x, offset.y * scale.y, 0};
}

Vec3 BriskController::ColliderPosition() const { return GetTransform().Position() + ColliderCenter(); }

Vec3 BriskController::ColliderSize() const {
    Vec2 size = _boxCollider ? _boxCollider->Size : Vec2{};
    Vec3 scale = GetTransform().LocalScale();
    return {size.x * scale.x, size.y * scale.y, 0};
}

Vec3 BriskController::BottomPosition() const {
    Vec3 p = ColliderPosition();
    return {p.x, p.y - ColliderSize().y / 2, p.z};
}

// The box the rays start from reaches dif beyond the collider on the left side only.
void BriskController::SetRaysParameters() {
    if (!_boxCollider) return;
    platform::Rect bounds = _boxCollider->Bounds();
    _rayBoundsRectangle = {bounds.x - dif, bounds.y, bounds.width + dif, bounds.height};
}

float BriskController::MovementDirection() const {
    float facing = GetTransform().LocalScale().x < 0 ? -1.0f : 1.0f;
    if (!UseSpeedForXRays) return facing;
    if (_speed.x < 0 || _externalForce.x < 0) return -1;
    if (_speed.x > 0 || _externalForce.x > 0) return 1;
    return facing;
}

RaycastHit2D BriskController::CastRay(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) const {
    return _physics->Raycast(origin, direction, distance, mask);
}

// ------------------------------------------------------------------ the physics step

void BriskController::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    _character = _characterBehavior ? _characterBehavior->ReadForController() : BriskCharacterReadout{};

    ApplyGravity(dt);                 // 1-2: gravity, slow factors, frozen height
    // The character sets its run and jump speeds straight before each step; a limit only
    // applied after the move would trim the speed read back and never the move itself.
    ClampSpeed();
    _newPosition = _speed * dt;       // 3: the plan for this step
    BeginStepState();                 // 4: remember last step's contacts, reset the flags
    _ledgeLift = 0;
    _groundLift = 0;
    _shiftedX = false;
    if (ShouldCastRays) {             // 5: correct the plan from what the rays find
        SetRaysParameters();
        CastRaysToTheSides();
        CastRaysBelow();
        CastRaysAbove();
    }
    GetTransform().Translate({_newPosition, 0});  // 6: move
    SetRaysParameters();                          // 7
    if (dt > 0) {                                 // 8: the velocity is what was really moved,
        const Vec2 planned = _speed;              //    except where the rays corrected the place
        _speed = _newPosition / dt;
        // A step up is no jump, and ground lifting the feet gives no upward speed either (nor
        // keeps the fall's: the feet stand on it).
        if (_ledgeLift > 0) _speed.y = std::min(_speed.y, planned.y);
        if (_groundLift > 0) _speed.y = std::min(_speed.y, std::max(planned.y, 0.0f));
        if (_shiftedX) _speed.x = planned.x;      // a push-off or a corner slip is no run
    }
    ClampSpeed();                                 // 9
    if (!State.WasGroundedLastFrame && State.IsCollidingBelow) State.JustGotGrounded = true;  // 10
    if (_character.LookingUp) _speed.x = 0;       // 11
    _externalForce.x = 0;                         // 12: forces last one step
    if (!_noFall) _externalForce.y = 0;
}

void BriskController::ApplyGravity(float dt) {
    if (!_noFall) _speed.y += Parameters().Gravity * dt;
    // The factors apply in every step, so they compound.
    if (_fallSlowFactor != 0 && _speed.y < 0) _speed.y *= _fallSlowFactor;
    else if (_jumpSlowFactor != 0 && _speed.y > 0) _speed.y *= _jumpSlowFactor;
    if (_freezeY) _speed.y = 0;
}

void BriskController::BeginStepState() {
    State.WasGroundedLastFrame = State.IsCollidingBelow;
    State.WasTouchingTheCeilingLastFrame = State.IsCollidingAbove;
    State.Reset();
}

// The falling limit stays the one of creation; hazards only lower the active record's.
void BriskController::ClampSpeed() {
    BriskControllerParameters& p = Parameters();
    _speed.x = mathf::Clamp(_speed.x, -p.MaxVelocity.x, p.MaxVelocity.x);
    _speed.y = mathf::Clamp(_speed.y, -_originalParameters.MaxVelocity.y, p.MaxVelocity.y);
}

// ------------------------------------------------------------------ side pass

void BriskController::CastRaysToTheSides() {
    const float dir = MovementDirection();
    State.IsCollidingLeft = State.IsCollidingRight = false;

    const int n = RayCount(NumberOfHorizontalRays);
    const platform::Rect& box = _rayBoundsRectangle;
    const Vec2 centre = box.Center();
    const Vec2 bottom{centre.x, box.y + _obstacleHeightTolerance};
    const Vec2 top{centre.x, box.yMax() - _obstacleHeightTolerance};
    const float length = box.width / 2 + 2 * RayOffset;
    const std::uint32_t mask = PlatformMask & ~EdgeColliderPlatformMask;
    // A move longer than the rays' reach beyond the collider is looked along too, so that it
    // never carries the box into a wall the rays did not reach yet.
    const platform::Rect collider = _boxCollider ? _boxCollider->Bounds() : box;
    const float toFace = dir > 0 ? collider.xMax() - centre.x : centre.x - collider.x;
    const float planned = _newPosition.x * dir;
    const float reach = std::max(length, toFace + planned);

    // Which rays are blocked, lowest first; a ray starting inside a collider is ignored.
    int blockedCount = 0;
    bool lowestBlocked = false, highestBlocked = false;
    float nearestBeyondReach = _largeValue;
    for (int i = 0; i < n; ++i) {
        RaycastHit2D hit = CastRay(mathf::Lerp(bottom, top, float(i) / float(n - 1)), {dir, 0}, reach, mask);
        if (!hit || hit.distance <= 0) continue;
        const bool blocking = AngleFromUp(hit.normal) > MaxWalkableAngle();
        if (hit.distance > length) {
            if (blocking) nearestBeyondReach = std::min(nearestBeyondReach, hit.distance);
            continue;
        }
        State.SlopeAngle = AngleFromUp(hit.normal);
        if (!blocking) continue;
        ++blockedCount;
        if (i == 0) lowestBlocked = true;
        if (i == n - 1) highestBlocked = true;
    }
    if (blockedCount == 0) {
        if (nearestBeyondReach < _largeValue) _newPosition.x = dir * std::min(planned, nearestBeyondReach - toFace);
        return;
    }

    State.IsCollidingRight = dir > 0;
    State.IsCollidingLeft = dir < 0;
    // A low ledge blocks only the lowest ray: step up onto it. A wall blocks more, or the upper
    // rays too.
    if (lowestBlocked && blockedCount == 1) {
        _newPosition.y = std::max(StepUp, _newPosition.y);
        _ledgeLift = _newPosition.y;
    } else if (highestBlocked && blockedCount == 1 && _speed.y <= 0) {
        _newPosition.y = std::min(-0.125f, _newPosition.y);  // ducks under a ledge at head height
    } else {
        State.SlopeAngleOK = false;  // a wall
        _speed.x = 0;
        _externalForce.x = 0;
    }
    // Pressing into the wall holds the character; otherwise it is pushed off.
    const bool pressing = State.IsCollidingRight ? _character.IntendedMoveX > 0 : _character.IntendedMoveX < 0;
    _newPosition.x = pressing ? 0.0f : -dir * 0.25f;
    _shiftedX = !pressing;
}

// ------------------------------------------------------------------ below pass

void BriskController::CastRaysBelow() {
    const float dt = GetTime().DeltaTime();
    State.IsFalling = _character.Jetpacking ? false : _newPosition.y < -_smallValue;
    if (Parameters().Gravity > 0 && !State.IsFalling) return;

    const platform::Rect& box = _rayBoundsRectangle;
    float length = box.height / 2 + RayOffset;
    if (_newPosition.y < 0) length += std::fabs(_newPosition.y);
    // Walking down a slope the ground falls away under the feet by as much as the step's run
    // along the steepest walkable slope: reach that far so the feet stay on it. Only for a
    // character that stood on the ground and is not leaving it upwards.
    const bool mayFollowGroundDown = State.WasGroundedLastFrame && _newPosition.y <= 0 && _externalForce.y <= 0 &&
                                     !_character.Jetpacking && Parameters().Gravity < 0;
    const float reachBelowFeet = length;
    if (mayFollowGroundDown) length += std::min(WalkableRise(), MaxGroundFollow);
    // Cast where the box will be after the horizontal move.
    const float originY = box.Center().y + RayOffset;
    const Vec2 left{box.x + _newPosition.x, originY};
    const Vec2 right{box.xMax() + _newPosition.x, originY};
    const bool risingInAir = _newPosition.y > 0 && !State.WasGroundedLastFrame;
    const std::uint32_t mask = risingInAir ? PlatformMask & ~EdgeColliderPlatformMask : PlatformMask;

    const int n = RayCount(NumberOfVerticalRays);
    RaycastHit2D nearest;
    float nearestDistance = _largeValue;
    bool recorded = false;
    for (int i = 0; i < n; ++i) {
        RaycastHit2D hit = CastRay(mathf::Lerp(left, right, float(i) / float(n - 1)), {0, -1}, length, mask);
        // Ground right at the origins already: no ray can find closer ground. Only a real hit
        // counts here; a missed ray's empty hit lies at y = 0, not on the ground.
        if (recorded && std::fabs(nearest.point.y - originY) < _smallValue) break;
        // A ray that starts inside a collider (a wall beside the box) finds no ground.
        if (hit && hit.distance > 0 && hit.distance < nearestDistance) {
            nearest = hit;
            nearestDistance = hit.distance;
            recorded = true;
        }
    }

    // Ground found only by the longer reach is followed down when it is walkable ground.
    if (recorded && nearestDistance > reachBelowFeet && AngleFromUp(nearest.normal) > MaxWalkableAngle())
        recorded = false;
    if (!recorded) {
        State.IsCollidingBelow = false;
        ApplyDashRule();
        return;
    }
    platform::Object* ground = nearest.GetObject();
    StandingOn = ground;
    // Rising into a one-way platform from below: pass through it.
    if (!State.WasGroundedLastFrame && nearestDistance < box.height / 2 && ground &&
        ground->Layer() == Layers::NameToLayer("OneWayPlatforms")) {
        State.IsCollidingBelow = false;
        return;
    }

    State.IsFalling = false;
    State.IsCollidingBelow = true;
    State.OnAMovingPlatform = false;
    if (_externalForce.y > 0) {  // a jump set in this step leaves the ground now
        _newPosition.y = _speed.y * dt;
        State.IsCollidingBelow = false;
        ApplyDashRule();
        return;
    }
    _newPosition.y = RayOffset + box.height / 2 - std::fabs(nearest.point.y - originY);  // feet on the surface
    // Walking onto higher ground lifts the feet no more than a step up, or than the step rises
    // along the steepest walkable slope: the edge of a block is no launch pad.
    if (State.WasGroundedLastFrame && _newPosition.y > 0)
        _newPosition.y = std::min(_newPosition.y, std::max(StepUp, WalkableRise()));
    _groundLift = std::max(_newPosition.y, 0.0f);
    if (!State.WasGroundedLastFrame && _speed.y > 0) _newPosition.y += _speed.y * dt;
    if (std::fabs(_newPosition.y) < _smallValue) _newPosition.y = 0;
    // The ground under the feet does not undo a step up onto a ledge.
    if (_ledgeLift > 0) _newPosition.y = std::max(_newPosition.y, _ledgeLift);
    if (ground) ApplyGroundEffects(*ground, dt);
    ApplyDashRule();
}

void BriskController::ApplyGroundEffects(platform::Object& ground, float dt) {
    if (auto* conveyor = ground.GetComponent<Conveyor>()) {
        State.OnAMovingPlatform = true;
        GetTransform().Translate({conveyor->AddedSpeedX, 0, 0});  // per step, not scaled by time
    }
    if (ground.GetComponent<IceFloor>() && _character.CanMove) {
        const float s = _character.MoveX;
        if (std::fabs(s) >= 1) {
            _decay = s / 10;
        } else {
            _decay *= 0.99f;
            if ((_decay > 0 && State.IsCollidingRight) || (_decay < 0 && State.IsCollidingLeft) || _decay == 0)
                _decay = 0;
            else
                GetTransform().Translate({_decay, 0, 0});
        }
    }
    if (auto* loop = ground.GetComponent<RotatingPlatform>()) {
        GetTransform().Translate(loop->Direction * (loop->Speed * dt));
        State.OnAMovingPlatform = true;
    }
    // A path platform carries its riders along; the rays below already follow it up and down.
    if (auto* path = ground.GetComponentInParent<PathFollow>()) GetTransform().Translate({path->StepMove().x, 0, 0});
}

float BriskController::MaxWalkableAngle() { return Parameters().MaximumSlopeAngle + _slopeAngleTolerance; }

// How far the ground may rise or fall under the feet in this step's run along a walkable slope.
float BriskController::WalkableRise() {
    const float angle = mathf::Clamp(MaxWalkableAngle(), 0.0f, 89.0f);
    return std::fabs(_newPosition.x) * std::tan(angle * mathf::Deg2Rad) + _smallValue;
}

// A melee dash keeps its height.
void BriskController::ApplyDashRule() {
    if (_character.MeleeEnergized && _newPosition.x != 0 && !_character.DoubleJumping) _newPosition.y = 0;
}

// ------------------------------------------------------------------ above pass

void BriskController::CastRaysAbove() {
    if (_newPosition.y <= 0) return;
    const float dt = GetTime().DeltaTime();
    const platform::Rect& box = _rayBoundsRectangle;
    // In the air the reach is the planned rise times the step once more: ceilings are found
    // when the head has reached them.
    const float length = box.height / 2 + (State.IsCollidingBelow ? RayOffset : _newPosition.y * dt);
    const float originY = box.Center().y;
    const Vec2 left{box.x + _newPosition.x - _obstacleHeightTolerance, originY};
    const Vec2 right{box.xMax() + _newPosition.x + _obstacleHeightTolerance, originY};
    const std::uint32_t mask = PlatformMask & ~EdgeColliderPlatformMask;

    // The corner rules read the first four rays, left to right, whatever the count: only ray
    // 0 (or 0 and 1 with the melee charge) touching is a left corner, only ray 3 (or 2 and 3)
    // a right one; any other hit is a ceiling.
    const int n = RayCount(NumberOfVerticalRays);
    bool anyHit = false;
    std::array<bool, 4> h{};
    for (int i = 0; i < n; ++i) {
        RaycastHit2D hit = CastRay(mathf::Lerp(left, right, float(i) / float(n - 1)), {0, 1}, length, mask);
        // The outer rays start beside the box: one inside a wall the box leans on has met
        // the wall, not a ceiling.
        if (!hit || hit.distance <= 0) continue;
        anyHit = true;
        if (i < 4) h[static_cast<std::size_t>(i)] = true;
    }
    if (!anyHit) return;

    const bool melee = _character.MeleeEnergized;
    const bool leftCorner = melee ? (h[0] || h[1]) && !h[2] && !h[3] : h[0] && !h[1] && !h[2] && !h[3];
    const bool rightCorner = melee ? (h[2] || h[3]) && !h[0] && !h[1] : h[3] && !h[0] && !h[1] && !h[2];
    if (leftCorner) {
        _newPosition.x = 0.25f;  // slips right past the edge
        _shiftedX = true;
    } else if (rightCorner) {
        _newPosition.x = -0.25f;
        _shiftedX = true;
    } else {
        // A ceiling ends the rise. Feet that the ground is lifting back onto its surface stay
        // lifted: in a gap as tall as the box, pushing down would sink it through the floor.
        _newPosition.y = _groundLift > 0 ? _groundLift : -0.01f;
        _speed.y = -0.01f;
        State.IsCollidingAbove = true;
    }
}

}  // namespace game
