/*
 * Casts rays that are also drawn, passes values on to animators, and runs fades and moves as
 * coroutines. Image and text fades share FadeGraphic; MoveImage leads to MoveRect, which hands its
 * rectangle to EaseTo; the sprite fade and the object moves have loops of their own. The timed
 * routines hold a Ref to their target and test it again after a wait, since the target may be gone
 * by then. Progress lives in the coroutine's own locals, so two routines on one target know
 * nothing of each other and both write to it.
 */
#include "player/controller/brisk_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

using platform::Color;
using platform::Vec2;
using platform::Vec3;
namespace mathf = platform::mathf;

namespace {

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

float FrameTime(const platform::Component& c) { return c.GetTime().DeltaTime(); }

// The image and text fades: the last alpha set is that of the last t below 1.
template <class G>
platform::Routine FadeGraphic(platform::Ref<G> target, float duration, Color color) {
    if (!target) co_return;
    // The negated comparison also sends a NaN duration here, with 0 and negative ones, so the
    // division further down is by a positive number.
    if (!(duration > 0)) {
        target->color = color;
        co_return;
    }
    // Read once before the loop: each pass overwrites the target's alpha, so reading it later
    // would ease from an already eased value.
    const float alpha0 = target->color.a;
    float t = 0;
    while (true) {
        if (!target) co_return;
        target->color = WithAlpha(color, mathf::SmoothStep(alpha0, color.a, t));
        co_await platform::NextFrame();
        if (!target) co_return;
        t += FrameTime(*target) / duration;
        // With a duration of 1 and frames of 0.25 s, colours are set for t = 0, 0.25, 0.5 and
        // 0.75; t = 1 ends the routine before another is set.
        if (t >= 1) co_return;
    }
}

// Eases a 2D position from where it is at the first step toward a target; ends like the
// image fade, without setting the target itself.
template <class Get, class Set>
platform::Routine EaseTo(platform::Ref<platform::Component> owner, float duration, Vec2 position, Get get, Set set) {
    // The owner serves as lifetime guard and clock; the position itself is reached only through
    // get and set.
    if (!owner) co_return;
    if (!(duration > 0)) {
        set(position);
        co_return;
    }
    const Vec2 start = get();
    float t = 0;
    while (t < 1) {
        if (!owner) co_return;
        set(start + (position - start) * mathf::SmoothStep01(t));
        co_await platform::NextFrame();
        // The owner must be tested before FrameTime, which reads the clock through it.
        if (!owner) co_return;
        t += FrameTime(*owner) / duration;
    }
}

}  // namespace

platform::RaycastHit2D BriskTools::BriskRayCast(platform::Engine& engine, Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t layerMask, bool, platform::Color color) {
    auto& physics = platform::PhysicsWorld::Of(engine);
    physics.DrawRay(origin, direction * distance, color);
    return physics.Raycast(origin, direction, distance, layerMask);
}

platform::RaycastHit2D BriskTools::BriskRayCastIfNear(platform::Engine& engine, Vec2 origin, Vec2 direction,
                                                      float distance, std::uint32_t layerMask, bool debug,
                                                      platform::Color color) {
    auto& physics = platform::PhysicsWorld::Of(engine);
    // The ray's bounding box is tested first, which can only rule a hit out: a shape may lie in
    // the box of a slanted ray without touching the ray, so a positive answer still needs the
    // cast.
    if (!physics.MayMeet(RayReach(origin, direction, distance), layerMask)) {
        physics.DrawRay(origin, direction * distance, color);
        // A default hit stands for a miss, so callers need not know whether the cast was made.
        return {};
    }
    return BriskRayCast(engine, origin, direction, distance, layerMask, debug, color);
}

// A longer distance is clipped by the cast, a negative one tests the origin only: the ray
// stays between the origin and this end either way.
platform::Rect BriskTools::RayReach(Vec2 origin, Vec2 direction, float distance) {
    // From (2, 3) with direction (0, -2) and distance 5 the unit direction is (0, -1) and the end
    // (2, -2): the box starts at (2, -2), is 0 wide and 5 high. The minimum and absolute values
    // keep the size from going negative for rays that run left or down.
    const Vec2 end = origin + direction.Normalized() * distance;
    return {std::min(origin.x, end.x), std::min(origin.y, end.y), std::fabs(end.x - origin.x),
            std::fabs(end.y - origin.y)};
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
    // %g keeps six significant digits, so a time of 123.4567 is logged as 123.457.
    std::snprintf(time, sizeof time, "%g", engine.GetTime().GameTime());
    engine.GetLog().Info(std::string(time) + " " + std::string(message));
}

// The animator's own setters already write only a parameter declared with that name and
// type, so one search of its parameters serves.
void BriskTools::UpdateAnimatorBool(platform::Animator* animator, std::string_view name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void BriskTools::UpdateAnimatorFloat(platform::Animator* animator, std::string_view name, float value) {
    if (animator) animator->SetFloat(name, value);
}

void BriskTools::UpdateAnimatorInteger(platform::Animator* animator, std::string_view name, int value) {
    if (animator) animator->SetInteger(name, value);
}

platform::Routine BriskTools::FadeImage(platform::Ref<platform::Image> image, float duration, Color color) {
    return FadeGraphic(image, duration, color);
}

platform::Routine BriskTools::FadeText(platform::Ref<platform::Text> text, float duration, Color color) {
    return FadeGraphic(text, duration, color);
}

// Unlike the other fades it sets the colour once more at t >= 1, so it ends on the target.
platform::Routine BriskTools::FadeSprite(platform::Ref<platform::SpriteRenderer> sprite, float duration, Color color) {
    if (!sprite) co_return;
    if (!(duration > 0)) {
        sprite->SetMaterialColor(color);
        co_return;
    }
    const float alpha0 = sprite->GetMaterialColor().a;
    float t = 0;
    while (true) {
        if (!sprite) co_return;
        sprite->SetMaterialColor(WithAlpha(color, mathf::SmoothStep(alpha0, color.a, t)));
        // Here t advances before the wait, by the time of the frame whose colour was just set; the
        // image and text fades add the time of the frame after the wait.
        t += FrameTime(*sprite) / duration;
        co_await platform::NextFrame();
        if (!sprite) co_return;
        if (t >= 1) {
            // With a duration of 0.4 and frames of 0.25 s, the loop sets colours for t = 0 and
            // 0.625, and t = 1.25 arrives here for the final one.
            sprite->SetMaterialColor(WithAlpha(color, mathf::SmoothStep(alpha0, color.a, t)));
            co_return;
        }
    }
}

platform::Routine BriskTools::MoveImage(platform::Ref<platform::Image> image, float duration, Vec3 position) {
    platform::RectTransform* rect = image ? image->GetRectTransform() : nullptr;
    // MoveImage is a plain function, not a coroutine, so this test runs at the call itself and a
    // missing image or rectangle yields an empty routine.
    if (!rect) return {};
    platform::Ref<platform::RectTransform> r = rect;
    return MoveRect(r, duration, position.xy());
}

platform::Routine BriskTools::MoveRect(platform::Ref<platform::RectTransform> rect, float duration, Vec2 position) {
    // The rectangle is its own owner, so the easing stops when it is destroyed.
    platform::Ref<platform::Component> owner = rect.Get();
    return EaseTo(
        owner, duration, position, [rect] { return rect ? rect->AnchoredPosition : Vec2{}; },
        [rect](Vec2 p) {
            // Both lambdas run on later frames, so they capture the Ref and test it rather than
            // keep a raw pointer.
            if (rect) rect->AnchoredPosition = p;
        });
}

platform::Routine BriskTools::Move(platform::Ref<platform::Object> target, float duration, Vec3 position) {
    if (!target) co_return;
    if (!(duration > 0)) {
        target->GetTransform().SetLocalPosition(position);
        co_return;
    }
    const Vec3 start = target->GetTransform().LocalPosition();
    float t = 0;
    while (t < 1) {
        if (!target) co_return;
        float s = mathf::SmoothStep01(t);
        // Each position is computed from the fixed start, not from the current one, so a change
        // made to the local position by other code meanwhile is overwritten on the next pass.
        target->GetTransform().SetLocalPosition(start + (position - start) * s);
        co_await platform::NextFrame();
        if (!target) co_return;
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
    // Measured from where the object stands, not from a: an object already nearer to b than the
    // stop distance is not moved at all.
    float d = Vec3::Distance(target->GetTransform().Position(), b);
    while (d >= approximationDistance) {
        if (!target) co_return;
        // The distance is taken before this pass moves the object, so the loop ends one pass after
        // the object came near. From x = 0 to 10 in 1 s, with frames of 0.25 s and a stop distance
        // of 3, x = 7.5 is near enough, but the next pass still runs and moves it to 10.
        d = Vec3::Distance(target->GetTransform().Position(), b);
        t += target->GetEngine().GetTime().DeltaTime() / time;
        // The motion is linear in t, without the easing of Move, and t has already advanced once
        // before the first placement.
        target->GetTransform().SetPosition(mathf::Lerp(a, b, t));
        // A stop distance of 0 or less is never undercut: the move ends at b instead.
        if (approximationDistance <= 0 && t >= 1) co_return;
        co_await platform::NextFrame();
    }
}

}  // namespace game
