#include "enemies/ai/ai_omni_walk.h"

#include <cmath>

#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/control/enemy_controller.h"
#include "game/level/picker_offset.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

namespace {

// The sprite is left floating this much short of a surface it still finds.
constexpr float ProbeMargin = 0.5f;
// What the collider shrinks to off the floor, so it fits a ceiling or wall it clings to.
constexpr Vec2 ClingingBox{0.99f, 0.99f};

float RoundedAngle(float degrees) {
    float whole = std::nearbyint(platform::mathf::NormalizeAngle(degrees));  // halves to even
    return whole >= 360 ? whole - 360 : whole;
}

}  // namespace

Vec2 AIOmniWalk::Turn(Vec2 v) const {
    return platform::mathf::Rotate(v, _rotation);
}

void AIOmniWalk::Awake() {
    platform::Transform& t = GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerZ(0);
    if (auto* body = GetComponent<platform::Rigidbody2D>()) {
        orgGravityScale = body->GravityScale;
        body->SetGravityScale(0);
    }
    if (shouldInit) _attaching = StartRoutine(Init(initDelay));
}

platform::Routine AIOmniWalk::Init(float duration) {
    co_await platform::Wait(duration);
    // 2. its parts and the probe length
    _box = GetComponent<platform::BoxCollider2D>();
    _controller = GetComponent<EnemyController>();
    float spriteHeight = 0;
    if (auto* renderer = GetComponentInChildren<platform::SpriteRenderer>();
        renderer && renderer->GetSprite())
        spriteHeight = renderer->GetSprite()->WorldSize().y * std::fabs(GetTransform().LossyScale().y);
    _height = spriteHeight + ProbeMargin;
    if (LookDistance == 0) LookDistance = _height;
    _speed = Speed;

    // 3.-6. floor first, then ceiling, the wall on the left, the wall on the right
    platform::Engine& engine = GetEngine();
    const Vec2 at = GetTransform().Position().xy();
    if (BriskTools::BriskRayCast(engine, at, {0, -1}, _height, wallMask)) {
        AttachToFloor();
    } else {
        if (platform::BoxCollider2D* box = _box.Get()) box->SetSize(ClingingBox);
        if (BriskTools::BriskRayCast(engine, at, {0, 1}, _height, wallMask))
            AttachToCeiling();
        else if (BriskTools::BriskRayCast(engine, at, {-1, 0}, _height, wallMask))
            AttachToWall(true);
        else if (BriskTools::BriskRayCast(engine, at, {1, 0}, _height, wallMask))
            AttachToWall(false);
    }

    // 7. where it stands now is where a respawn puts it back
    platform::Transform& t = GetTransform();
    _startPosition = t.Position();
    _rotation = RoundedAngle(t.EulerZ());
    if (auto* shooter = GetComponent<AIShootOnSight>()) shooter->AimAngle = _rotation - 90;
    _direction = Turn({GoesRightInitially ? 1.0f : -1.0f, 0});
    _initialDirection = _direction;
    _initialScale = t.LocalScale();
    if (auto* body = GetComponent<platform::Rigidbody2D>()) body->SetGravityScale(orgGravityScale);
    canUpdate = true;
}

void AIOmniWalk::AttachToFloor() {
    if (platform::BoxCollider2D* box = _box.Get()) box->SetOffset(box->Offset - Vec2{0, Offsets.z});
    GetTransform().Translate({0, -Offsets.z, 0});
}

void AIOmniWalk::AttachToCeiling() {
    platform::Transform& t = GetTransform();
    t.Rotate(180);
    if (platform::BoxCollider2D* box = _box.Get()) box->SetOffset(box->Offset - Vec2{0, Offsets.x});
    t.Translate(Vec3{t.Up() * Offsets.x, 0});
}

// The level builder may have shifted a wall crawler off its cell; it sits back on the cell
// before it turns to the wall.
void AIOmniWalk::AttachToWall(bool left) {
    platform::Transform& t = GetTransform();
    if (auto* offset = GetComponent<PickerOffset>()) t.Translate({0, -offset->Offset.y, 0});
    const float shift = left ? Offsets.w : Offsets.y;
    if (platform::BoxCollider2D* box = _box.Get()) box->SetOffset(box->Offset - Vec2{0, shift});
    if (auto* renderer = GetComponentInChildren<platform::SpriteRenderer>()) renderer->FlipX = false;
    t.Translate(Vec3{(left ? t.Right() : -t.Right()) * shift, 0});
    t.SetLocalEulerZ(left ? 270.0f : 90.0f);
}

void AIOmniWalk::Update() {
    if (!canUpdate) return;
    // 1. a rotation set from outside takes over the drive axis
    const float rotation = RoundedAngle(GetTransform().EulerZ());
    if (rotation != _rotation) _rotation = rotation;
    // 2.
    CheckForWalls();
    if (AvoidFalling) CheckForHoles();
    // 3. along the floor and ceiling by x; up and down walls by y
    if (EnemyController* controller = _controller.Get()) {
        if (OnFloorOrCeiling())
            controller->SetHorizontalForce(_direction.x * Speed);
        else
            controller->SetVerticalForce(-(_direction.y * Speed));
    }
    // 4.
    if (RandomMovement && _canRandom) ChangeDirection();
}

void AIOmniWalk::Stop() {
    if (EnemyController* controller = _controller.Get()) {
        controller->SetHorizontalForce(0);
        controller->SetVerticalForce(0);
    }
}

// On a wall the turned (-1, 0) scaled by the direction's x is no direction at all (our
// quarter turns are exact), so there the ray looks the way the crawler goes.
void AIOmniWalk::CheckForWalls() {
    const Vec2 at = GetTransform().Position().xy();
    platform::RaycastHit2D hit;
    if (OnFloorOrCeiling()) {
        hit = BriskTools::BriskRayCast(GetEngine(), at, {_direction.x, 0}, LookDistance, wallMask);
    } else {
        const Vec2 travel{0, -_direction.y};
        hit = BriskTools::BriskRayCast(GetEngine(), at + Turn({0, -0.5f}), travel, LookDistance, wallMask);
    }
    if (hit) ChangeDirection();
}

// One unit ahead, into the surface.
void AIOmniWalk::CheckForHoles() {
    const Vec2 at = GetTransform().Position().xy();
    Vec2 origin = at + Vec2{_direction.x, 0};
    Vec2 into{0, -1};
    if (_rotation == 180) {
        into = {0, 1};
    } else if (_rotation == 90) {
        origin = at - Vec2{0, _direction.y};
        into = {1, 0};
    } else if (_rotation == 270) {
        origin = at - Vec2{0, _direction.y};
        into = {-1, 0};
    }
    if (!BriskTools::BriskRayCast(GetEngine(), origin, into, _height * 0.65f, wallMask)) ChangeDirection();
}

void AIOmniWalk::ChangeDirection() {
    _direction = -_direction;
    if (ShouldFlip) {
        Vec3 s = GetTransform().LocalScale();
        GetTransform().SetLocalScale({-s.x, s.y, s.z});
    }
    if (!_canRandom) return;
    _canRandom = false;
    const int halves = GetEngine().GetRandom().Range(1, 4) / 2;  // 0, 1, 1 or 2 s
    StartRoutine(ResetRandom(static_cast<float>(halves)));
}

platform::Routine AIOmniWalk::ResetRandom(float duration) {
    co_await platform::Wait(duration);
    _canRandom = true;
}

// Before it has attached there is no start to go back to: it only comes back on, and
// attaches afresh if switching it off ended its attachment.
void AIOmniWalk::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) {
    if (canUpdate) {
        _direction = _initialDirection;
        GetTransform().SetLocalScale(_initialScale);
        GetTransform().SetPosition(_startPosition);
    }
    GetObject().SetActive(true);
    if (!canUpdate && shouldInit && !IsRoutineRunning(_attaching)) _attaching = StartRoutine(Init(initDelay));
}

}  // namespace game
