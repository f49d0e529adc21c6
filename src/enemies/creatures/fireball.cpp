/*
 * Drives the leap by translation: Update works out a speed from the distance to the top, and _up
 * picks its sign, the trail or splash, and the sprite flip. Start must run first, as it fixes the
 * two heights at which _up turns over. Falling low calls Splash, which also ends the trail.
 */
#include "enemies/creatures/fireball.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_trail.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

// 1. the parts, and the leap from 4 below the placed position up `height`
void Fireball::Awake() {
    _renderer = GetComponentInChildren<SpriteRenderer>();
    _animator = GetComponentInChildren<Animator>();
    _trail = GetComponentInChildren<SpriteTrail>();
}

void Fireball::Start() {
    const Vec3 p = GetTransform().Position();
    _orgPosition = {p.x, p.y - LavaDepth, zPos};
    _topPosition = _orgPosition + Vec3{0, height, 0};
}

// 2. one step of the leap
void Fireball::Update() {
    const float dt = GetTime().DeltaTime();
    const float y = GetTransform().Position().y;
    const float t = _topPosition.y - y;
    // Half of 12 plus the squared distance, capped: with height 9 the speed is 6 at the top and
    // 10.5 from 3 units below it downwards.
    float step = std::min(12 + t * t, height + 12) * 0.5f * dt;
    if (_up) {
        _up = y <= _topPosition.y;
        if (y > _orgPosition.y + TrailHeight) Trail(true);
    } else {
        _up = y < _orgPosition.y;
        step = -step;
        if (y < _orgPosition.y + TrailHeight) Splash();
    }
    GetTransform().Translate({0, step, 0});
    if (dt > 0) BriskTools::UpdateAnimatorFloat(_animator.Get(), "SpeedY", step / dt);
    if (SpriteRenderer* renderer = _renderer.Get()) renderer->FlipY = !_up;
}

// 3. one splash while the last one still shows
void Fireball::Splash() {
    // The falling test holds for many frames. At height 9 the last 3 units take about 0.29 s, less
    // than SplashTime, so one splash covers them.
    if (_splash) return;
    if (LaunchSfx) SoundManager::Instance(GetEngine()).PlaySound(LaunchSfx, GetTransform().Position(), false, 1);
    Trail(false);
    Object* splash = GetEngine().Instantiate(SplashTemplate, _orgPosition + Vec3{0, TrailHeight, 0}, 0,
                                             GetObject().Parent());
    if (!splash) {
        GetLog().Info(std::string("Warning: ") + SplashTemplate + " not found!");
        return;
    }
    _splash = splash;
    GetEngine().Destroy(*splash, SplashTime);
}

void Fireball::Trail(bool on) {
    if (SpriteTrail* trail = _trail.Get()) trail->SetEmitting(on);
}

}  // namespace game
