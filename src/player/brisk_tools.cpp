/*
 * Wraps physics queries so that each also draws its ray, logs text behind the game time, and moves
 * objects over time as coroutines. The two moves end differently: one runs a clock from 0 to 1,
 * the other measures the distance left. Both test the target again after each suspension, since it
 * can vanish between frames.
 */
#include "player/brisk_tools.h"

#include <cstdio>
#include <string>

namespace game {

using platform::Vec2;
using platform::Vec3;
namespace mathf = platform::mathf;

platform::RaycastHit2D BriskTools::BriskRayCast(platform::Engine& engine, Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t layerMask, bool, platform::Color color) {
    auto& physics = platform::PhysicsWorld::Of(engine);
    physics.DrawRay(origin, direction * distance, color);
    return physics.Raycast(origin, direction, distance, layerMask);
}

std::vector<platform::RaycastHit2D> BriskTools::BriskRaycastAll(platform::Engine& engine, Vec2 origin,
                                                                Vec2 direction, float distance,
                                                                std::uint32_t layerMask, bool, platform::Color color) {
    auto& physics = platform::PhysicsWorld::Of(engine);
    physics.DrawRay(origin, direction * distance, color);
    return physics.RaycastAll(origin, direction, distance, layerMask);
}

void BriskTools::DebugLogTime(platform::Engine& engine, std::string_view message) {
    char time[32];
    std::snprintf(time, sizeof time, "%g", engine.GetTime().GameTime());
    engine.GetLog().Info(std::string(time) + " " + std::string(message));
}

platform::Routine BriskTools::Move(platform::Ref<platform::Object> target, float duration, Vec3 position) {
    if (!target) co_return;
    // Written as a negation so that a NaN duration also lands here, before anything is divided by
    // it.
    if (!(duration > 0)) {
        target->GetTransform().SetLocalPosition(position);
        co_return;
    }
    const Vec3 start = target->GetTransform().LocalPosition();
    float t = 0;
    while (t < 1) {
        if (!target) co_return;
        float s = mathf::SmoothStep01(t);
        target->GetTransform().SetLocalPosition(start + (position - start) * s);
        co_await platform::NextFrame();
        if (!target) co_return;
        // With duration 2 and frames of 0.5 s, t runs 0, 0.25, 0.5, 0.75; the next value, 1, ends
        // the loop before a position is written for it.
        t += target->GetEngine().GetTime().DeltaTime() / duration;
    }
}

platform::Routine BriskTools::MoveFromTo(platform::Ref<platform::Object> target, Vec3 a, Vec3 b, float time,
                                         float approximationDistance) {
    if (!target) co_return;
    if (!(time > 0)) {
        target->GetTransform().SetPosition(b);
        co_return;
    }
    float t = 0;
    // Measured from where the target is now, not from a, so a target already closer to b than
    // approximationDistance is not moved at all.
    float d = Vec3::Distance(target->GetTransform().Position(), b);
    while (d >= approximationDistance) {
        if (!target) co_return;
        // Taken before this pass moves the target, so one more step follows after the target first
        // comes within range.
        d = Vec3::Distance(target->GetTransform().Position(), b);
        t += target->GetEngine().GetTime().DeltaTime() / time;
        target->GetTransform().SetPosition(mathf::Lerp(a, b, t));
        // A stop distance of 0 or less is never undercut: the move ends at b instead.
        if (approximationDistance <= 0 && t >= 1) co_return;
        co_await platform::NextFrame();
    }
}

}  // namespace game
