#include "enemies/control/stompable.h"

#include "enemies/control/health.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Vec2;

void Stompable::Start() {
    _box = GetComponent<platform::BoxCollider2D>();
    _health = GetComponent<Health>();
    if (!_box) GetLog().Info("Warning: " + GetObject().Name() + " is stompable without a box collider");
}

void Stompable::Update() { CastRaysAbove(); }

// At most one stomp per frame: the first ray, left to right, that meets anything decides.
void Stompable::CastRaysAbove() {
    platform::BoxCollider2D* box = _box.Get();
    if (!box) return;
    const platform::Rect bounds = box->Bounds();
    const Vec2 left{bounds.x, bounds.yMax()};
    const Vec2 right{bounds.xMax(), bounds.yMax()};
    const int n = NumberOfRays < 2 ? 2 : NumberOfRays;
    // Nothing of the player layers comes near the strip the rays sweep: each would miss, so
    // only their lines are drawn. Most enemies have no player near their heads most frames.
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    if (!physics.MayMeet({bounds.x, bounds.yMax(), bounds.width, RayLength}, PlayerMask)) {
        for (int i = 0; i < n; ++i)
            physics.DrawRay(platform::mathf::Lerp(left, right, float(i) / float(n - 1)), Vec2{0, 1} * RayLength,
                            platform::Color::White());
        return;
    }
    for (int i = 0; i < n; ++i) {
        const Vec2 origin = platform::mathf::Lerp(left, right, float(i) / float(n - 1));
        platform::RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), origin, {0, 1}, RayLength, PlayerMask);
        if (!hit) continue;
        platform::Object* other = hit.GetObject();
        auto* controller = other ? other->GetComponent<BriskController>() : nullptr;
        if (!controller) return;
        controller->SetVerticalForce(KnockbackForce);
        if (Health* health = _health.Get()) health->TakeDamage(DamagePerStomp, &GetObject(), false);
        return;
    }
}

}  // namespace game
