/*
 * Trigger contacts run down TimeBeforeFall, and once it is spent each physics step lowers the
 * platform. FallSpeed doubles as the stop flag: the level's lower edge, a ray hit or touching
 * level geometry sets it to 0, and nothing here raises it again.
 */
#include "level_objects/platforms/elevator.h"

#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void Elevator::Start() {
    if (Object* bounds = GetEngine().FindWithTag("LevelBounds")) _bounds = bounds->GetComponent<BoxCollider2D>();
}

void Elevator::FixedUpdate() {
    if (!Sinking()) return;
    GetTransform().Translate({0, -FallSpeed * GetTime().DeltaTime(), 0});
    const Vec3 p = GetTransform().Position();
    // Without an object tagged LevelBounds this stop is skipped, and only level geometry can halt
    // the platform.
    if (BoxCollider2D* bounds = _bounds.Get(); bounds && p.y < bounds->Bounds().y) {
        FallSpeed = 0;
        return;
    }
    RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), {p.x, p.y - RayStartBelow}, {0, 1}, RayLength,
                                                Layers::GetMask("Platforms"), true, Color{0.5f, 0.5f, 0.5f, 1});
    if (hit) FallSpeed = 0;
}

void Elevator::OnTriggerStay2D(Collider2D& other) {
    Object& o = other.GetObject();
    if (!o.GetComponent<BriskController>()) {
        // Only the level stops it: a shot or a thrown gem passing through its trigger does not.
        if (IsLevelGeometry(other)) FallSpeed = 0;
        return;
    }
    // Only a character whose origin is higher than the platform's counts, so touching it from
    // below costs no time. Separate visits add up.
    if (o.GetTransform().Position().y > GetTransform().Position().y && TimeBeforeFall > 0)
        TimeBeforeFall -= GetTime().DeltaTime();
}

bool Elevator::IsLevelGeometry(const Collider2D& other) const {
    const Object& o = other.GetObject();
    // The platform's own colliders and those of its children must not count, or it would stop
    // itself.
    if (other.IsTrigger || o.IsChildOf(GetObject()) || &o == &GetObject()) return false;
    return o.Layer() == Layers::Platforms;
}

}  // namespace game
