#include "level_objects/scenery/bubble_script.h"

#include <cmath>

#include "enemies/control/health.h"
#include "platform/core/layers.h"
#include "platform/render/sprite_renderer.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

// A level's tile colliders take their shapes in the first physics step after the level is
// built, so the rays wait for it.
void BubbleScript::Start() { StartRoutine(Pick()); }

Routine BubbleScript::Pick() {
    co_await NextStep();
    // 1. the Health above, and the size of the object's sprite
    Health* health = GetComponentInParent<Health>();
    _health = health;
    if (!health) co_return;
    Object* parent = GetObject().Parent();
    SpriteRenderer* sprite = parent ? parent->GetComponentInParent<SpriteRenderer>() : GetComponentInParent<SpriteRenderer>();
    Rect bounds = sprite ? sprite->WorldBounds() : Rect{};

    // 2. rays by its own turn. The remains are the template itself: the Health spawns them
    // when the object breaks, so no ray leaves an object behind in the scene.
    float angle = GetTransform().EulerZ();
    auto near = [angle](float a) { return std::fabs(mathf::DeltaAngle(angle, a)) < 0.01f; };
    std::pair<Vec2, const std::string*> rays[2];
    float length = 0;
    if (near(90)) {
        rays[0] = {Vec2::Left(), &StartDead};
        rays[1] = {Vec2::Right(), &StopDead};
        length = Reach * bounds.width;
    } else if (near(0)) {
        rays[0] = {Vec2::Down(), &StopDead};
        rays[1] = {Vec2::Up(), &StartDead};
        length = Reach * bounds.height;
    } else {
        co_return;
    }
    for (auto [direction, remains] : rays)
        if (Meets(direction, length)) health->Remains = *remains;
}

bool BubbleScript::Meets(Vec2 direction, float length) const {
    Vec2 origin = GetTransform().Position().xy();
    auto hits = BriskTools::BriskRaycastAll(GetEngine(), origin, direction, length, Layers::GetMask("Platforms"), true,
                                            Color::Red());
    for (const RaycastHit2D& hit : hits)
        if (hit.collider && !hit.collider->GetObject().GetComponent<BubbleScript>()) return true;
    return false;
}

}  // namespace game
