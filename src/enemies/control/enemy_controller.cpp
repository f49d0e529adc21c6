#include "enemies/control/enemy_controller.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "level_objects/platforms/conveyor.h"
#include "player/controller/brisk_controller_physics_volume_2d.h"

namespace game {

using platform::Layers;
using platform::RaycastHit2D;
using platform::Vec2;
using platform::Vec3;
namespace mathf = platform::mathf;

namespace {
// Fans divide their span by n - 1.
int RayCount(int configured) { return configured < 2 ? 2 : configured; }

// Equal to the bit, so that not even the sign of a zero is lost by skipping a write.
bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Degrees between a surface normal and straight up.
float AngleFromUp(Vec2 normal) { return std::atan2(std::fabs(normal.x), normal.y) * mathf::Rad2Deg; }
}  // namespace

// ------------------------------------------------------------------ creation

void EnemyController::Awake() {
    _physics = &platform::PhysicsWorld::Of(GetEngine());
    _boxCollider = GetComponent<platform::BoxCollider2D>();
    _contactList.clear();
    State = BriskControllerState{};
    _platformMaskSave = PlatformMask;
    PlatformMask |= EdgeColliderPlatformMask | MovingPlatformMask;
    State.Reset();
    SetRaysParameters();
}

// ------------------------------------------------------------------ forces and switches

void EnemyController::AddForce(Vec2 force) {
    _speed += force;
    _externalForce += force;
}
void EnemyController::AddHorizontalForce(float x) {
    _speed.x += x;
    _externalForce.x += x;
}
void EnemyController::AddVerticalForce(float y) {
    _speed.y += y;
    _externalForce.y += y;
}
void EnemyController::SetForce(Vec2 force) {
    _speed = force;
    _externalForce = force;
}
void EnemyController::SetHorizontalForce(float x) {
    _speed.x = x;
    _externalForce.x = x;
}
void EnemyController::SetVerticalForce(float y) {
    _speed.y = y;
    _externalForce.y = y;
}

void EnemyController::CollisionsOn() {
    PlatformMask = _platformMaskSave | EdgeColliderPlatformMask | MovingPlatformMask;
}

void EnemyController::CollisionsOff() { PlatformMask = 0; }

platform::Routine EnemyController::DisableCollisions(float duration) {
    CollisionsOff();
    co_await platform::Wait(duration);
    CollisionsOn();
}

void EnemyController::ResetParameters() { _overrideParameters = &DefaultParameters; }

void EnemyController::SlowFall(float factor) { _fallSlowFactor = factor; }

void EnemyController::OnBriskColliderHit() {
    const Vec2 push = Vec2{_externalForce.x, 0}.Normalized() * Parameters().Physics2DPushForce;
    for (auto& contact : _contactList) {
        platform::Collider2D* collider = contact.Get();
        platform::Rigidbody2D* body = collider ? collider->AttachedRigidbody() : nullptr;
        if (!body || body->Type == platform::BodyType::Kinematic) return;
        body->SetVelocity(push);
    }
}

// Entering a volume takes its tuning; leaving any volume returns to the defaults.
void EnemyController::OnTriggerEnter2D(platform::Collider2D& other) {
    if (auto* volume = other.GetObject().GetComponent<BriskControllerPhysicsVolume2D>()) {
        _volumeParameters = volume->ControllerParameters;
        _overrideParameters = &_volumeParameters;
    }
}

void EnemyController::OnTriggerExit2D(platform::Collider2D& other) {
    if (other.GetObject().GetComponent<BriskControllerPhysicsVolume2D>()) _overrideParameters = nullptr;
}

// ------------------------------------------------------------------ geometry

Vec3 EnemyController::ColliderCenter() const {
    Vec2 offset = _boxCollider ? _boxCollider->Offset : Vec2{};
    Vec3 scale = GetTransform().LocalScale();
    return {offset.x * scale.x, offset.y * scale.y, 0};
}

Vec3 EnemyController::ColliderPosition() const { return GetTransform().Position() + ColliderCenter(); }

Vec3 EnemyController::ColliderSize() const {
    Vec2 size = _boxCollider ? _boxCollider->Size : Vec2{};
    Vec3 scale = GetTransform().LocalScale();
    return {size.x * scale.x, size.y * scale.y, 0};
}

Vec3 EnemyController::BottomPosition() const {
    Vec3 p = ColliderPosition();
    return {p.x, p.y - ColliderSize().y / 2, p.z};
}

// The rays' box: its left edge 0.1 inside the collider, the other edges on it.
void EnemyController::SetRaysParameters() {
    if (!_boxCollider) return;
    platform::Rect bounds = _boxCollider->Bounds();
    _rayBoundsRectangle = {bounds.x + 0.1f, bounds.y, bounds.width - 0.1f, bounds.height};
}

// A standing enemy probes its left; sprites face left at scale +1.
float EnemyController::SideDirection() const {
    if (UseSpeedForXRays) return _speed.x > 0 && _externalForce.x >= 0 ? 1.0f : -1.0f;
    return GetTransform().LocalScale().x == 1 ? -1.0f : 1.0f;
}

// A standing enemy moves by nothing most steps: its place is left untouched then, so the
// physics world and the renderers have nothing to catch up with.
void EnemyController::MoveBy(Vec2 displacement) {
    platform::Transform& t = GetTransform();
    const Vec3 target = t.Position() + Vec3{displacement, 0};
    const platform::Transform* parent = t.Parent();
    const Vec3 local = parent ? parent->InverseTransformPoint(target) : target;
    if (SameBits(local, t.LocalPosition())) return;
    // Where the move is refused, SetPosition says so in the log.
    if (!Finite(target)) t.SetPosition(target);
    else t.SetLocalPosition(local);
}

// The n rays of a fan from `from` to `to`, in one query; the first may have a mask of its own
// (the side fan's lowest ray sees thin platforms while grounded). Kept until the next fan.
std::span<const RaycastHit2D> EnemyController::CastFan(Vec2 from, Vec2 to, int n, Vec2 direction, float distance,
                                                      std::uint32_t mask, std::uint32_t firstMask) {
    const auto count = static_cast<std::size_t>(n);
    if (_fanOrigins.size() != count) {
        _fanOrigins.resize(count);
        _fanMasks.resize(count);
        _fanHits.resize(count);
    }
    for (int i = 0; i < n; ++i) _fanOrigins[i] = mathf::Lerp(from, to, float(i) / float(n - 1));
    if (firstMask == mask) {
        _physics->RaycastFan(_fanOrigins, direction, distance, mask, _fanHits);
    } else {
        _fanMasks[0] = firstMask;
        for (std::size_t i = 1; i < count; ++i) _fanMasks[i] = mask;
        _physics->RaycastFan(_fanOrigins, direction, distance, _fanMasks, _fanHits);
    }
    return _fanHits;
}

// ------------------------------------------------------------------ the physics step

void EnemyController::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    _contactList.clear();  // 1

    _speed.y += Parameters().Gravity * dt;  // 2: gravity, slowed in either direction
    if (_fallSlowFactor != 0) _speed.y *= _fallSlowFactor;

    const Vec2 max = Parameters().MaxVelocity;  // 3: each axis on its own
    _speed.x = mathf::Clamp(_speed.x, -max.x, max.x);
    _speed.y = mathf::Clamp(_speed.y, -max.y, max.y);

    if (FreezeY) _speed = {};  // 4: held still

    _newPosition = _speed * dt;  // 5

    State.WasGroundedLastFrame = State.IsCollidingBelow;  // 6
    State.WasTouchingTheCeilingLastFrame = State.IsCollidingAbove;
    State.Reset();

    SetRaysParameters();  // 7
    CastRaysToTheSides();
    CastRaysBelow();
    CastRaysAbove();

    // 8. The rays' box is worked out afresh before the next casts, and nothing reads it in
    // between, so it is not worked out again after the move.
    MoveBy(_newPosition);

    if (dt > 0) _speed = _newPosition / dt;  // 9: the speed really travelled

    if (!State.WasGroundedLastFrame && State.IsCollidingBelow) State.JustGotGrounded = true;  // 10
    _externalForce = {};                                                                       // 11
}

// ------------------------------------------------------------------ side rays

void EnemyController::CastRaysToTheSides() {
    const float dt = GetTime().DeltaTime();
    const float dir = SideDirection();
    const platform::Rect& box = _rayBoundsRectangle;
    const Vec2 centre = box.Center();
    const float length = std::fabs(_speed.x * dt) + box.width / 2 + 2 * RayOffset;
    const Vec2 bottom{centre.x, box.y + _obstacleHeightTolerance};
    const Vec2 top{centre.x, box.yMax() - _obstacleHeightTolerance};
    const std::uint32_t thinMask = PlatformMask & ~EdgeColliderPlatformMask;

    const int n = RayCount(NumberOfHorizontalRays);
    std::span<const RaycastHit2D> hits = CastFan(bottom, top, n, {dir, 0}, length, thinMask,
                                                 State.WasGroundedLastFrame ? PlatformMask : thinMask);
    for (int i = 0; i < n; ++i) {
        const RaycastHit2D& hit = hits[i];
        // A ray that starts inside a collider counts as no hit.
        if (!hit || hit.distance <= 0) continue;
        State.SlopeAngle = AngleFromUp(hit.normal);
        if (State.SlopeAngle <= Parameters().MaximumSlopeAngle + _slopeAngleTolerance) continue;
        // A rising box gets no side flag, but its move stops at the wall all the same: a hop
        // into a wall must not carry it inside, where its rays start in the wall and see nothing.
        if (_speed.y <= 0) {
            if (dir < 0) State.IsCollidingLeft = true;
            else State.IsCollidingRight = true;
        }
        State.SlopeAngleOK = false;
        _newPosition.x = 0;
        _contactList.emplace_back(hit.collider);
        _speed.x = 0;
        return;
    }
}

// ------------------------------------------------------------------ rays below

void EnemyController::CastRaysBelow() {
    State.IsFalling = _newPosition.y < -_smallValue;
    // Rising by a jump set in this step: the ground flag keeps its value.
    if ((Parameters().Gravity > 0 && !State.IsFalling) || _externalForce.y > 0) return;

    const platform::Rect& box = _rayBoundsRectangle;
    float length = RayOffset + box.height / 2;
    if (_newPosition.y < 0) length += std::fabs(_newPosition.y);
    const float originY = box.Center().y + RayOffset;
    const Vec2 left{box.x + _newPosition.x, originY};
    const Vec2 right{box.xMax() + _newPosition.x, originY};

    const int n = RayCount(NumberOfVerticalRays);
    std::span<const RaycastHit2D> hits = CastFan(left, right, n, {0, -1}, length, PlatformMask, PlatformMask);
    RaycastHit2D nearest;
    float nearestDistance = _largeValue;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        // Ground right at the origins: nothing can lie closer, so the later rays do not count.
        // Only ground really found counts here; a missed ray's empty hit lies at y = 0, not on it.
        if (found && std::fabs(nearest.point.y - originY) < _smallValue) break;
        const RaycastHit2D& hit = hits[i];
        // A ray that starts inside a collider (a wall beside the box) finds no ground.
        if (!hit || hit.distance <= 0) continue;
        found = true;
        if (hit.distance < nearestDistance) {
            nearest = hit;
            nearestDistance = hit.distance;
        }
    }
    if (!found) {
        State.IsCollidingBelow = false;
        return;
    }

    platform::Object* ground = nearest.GetObject();
    StandingOn = ground;
    // Rising or falling into a one-way platform from below: pass through it.
    if (!State.WasGroundedLastFrame && nearestDistance < box.height / 2 && ground &&
        ground->Layer() == Layers::OneWayPlatforms) {
        State.IsCollidingBelow = false;
        return;
    }

    State.IsFalling = false;
    State.IsCollidingBelow = true;
    float onFloor = RayOffset + box.height / 2 - std::fabs(nearest.point.y - originY);
    if (std::fabs(onFloor) < _smallValue) onFloor = 0;
    // Without the snap the box is not pulled down onto the floor, but it never sinks into
    // it either (it would fall through once its centre passed the surface).
    if (SnapToFloor) _newPosition.y = onFloor;
    else _newPosition.y = std::max(_newPosition.y, onFloor);

    State.OnAMovingPlatform = false;
    if (auto* conveyor = nearest.collider->GetObject().GetComponent<Conveyor>()) {
        State.OnAMovingPlatform = true;
        // Once per step along the enemy's own x axis, outside the move (it shows in no speed).
        GetTransform().Translate({GetTransform().Right() * conveyor->AddedSpeedX, 0});
    }
}

// ------------------------------------------------------------------ rays above

void EnemyController::CastRaysAbove() {
    if (_newPosition.y < 0) return;
    const float dt = GetTime().DeltaTime();
    const platform::Rect& box = _rayBoundsRectangle;
    const float length = box.height / 2 + (State.IsCollidingBelow ? RayOffset : _newPosition.y * dt);
    const float originY = box.Center().y;
    const Vec2 left{box.x + _newPosition.x, originY};
    const Vec2 right{box.xMax() + _newPosition.x, originY};
    const std::uint32_t mask = PlatformMask & ~EdgeColliderPlatformMask;

    const int n = RayCount(NumberOfVerticalRays);
    std::span<const RaycastHit2D> hits = CastFan(left, right, n, {0, 1}, length, mask, mask);
    bool hitAny = false;
    float smallest = _largeValue;
    for (int i = 0; i < n; ++i) {
        const RaycastHit2D& hit = hits[i];
        // A ray that starts inside a wall beside the box finds no ceiling.
        if (!hit || hit.distance <= 0) continue;
        hitAny = true;
        smallest = std::min(smallest, hit.distance);
    }
    if (!hitAny) return;

    _speed.y = 0;
    _newPosition.y = smallest - box.height / 2;  // the top stops at the ceiling
    if (State.IsCollidingBelow && _newPosition.y < 0) _newPosition.y = 0;
    State.IsCollidingAbove = true;
    if (!State.WasTouchingTheCeilingLastFrame) {
        _newPosition.x = 0;
        _speed.x = 0;
    }
}

}  // namespace game
