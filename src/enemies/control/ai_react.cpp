/*
 * Looks up its parts at start, then each physics step runs the searches that mode selects and
 * copies Reacting to the animator. The searches write Target and point for whatever they hit on
 * the mask, but Reacting becomes true only for an object IsPlayer accepts. Hits go through React,
 * which may play the sound on the first one and then stays quiet until Reset clears updated. When
 * nothing is hit, Target and point keep their old values, so a reader must check Reacting first.
 */
#include "enemies/control/ai_react.h"

#include <cmath>

#include "enemies/ai/ai_simple_walk.h"
#include "game/audio/pitch_changer.h"
#include "game/run/global_variables.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_tools.h"

namespace game {

using platform::Layers;
using platform::Vec2;
namespace mathf = platform::mathf;

void AIReact::Start() {
    _animator = GetComponentInParent<platform::Animator>();
    if (!_animator) _animator = GetComponentInChildren<platform::Animator>();
    nextSFX = GetTime().GameTime();
    maskLayer = Layers::Bit(Layers::Player);
    auto* pitch = GetComponentInParent<PitchChanger>();
    _pitch = pitch ? pitch->Pitch() : 0;
}

void AIReact::FixedUpdate() {
    switch (mode) {
        case ModeEnum::Linear: SearchLine(); break;
        case ModeEnum::Radial: SearchCircle(); break;
        case ModeEnum::Both:
            SearchCircle();
            // SearchLine overwrites Reacting, so running it after the circle found a player could
            // undo that result.
            if (!Reacting) SearchLine();
            break;
    }
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Reacting", Reacting);
}

bool AIReact::IsPlayer(const platform::Object& o) const {
    if (o.CompareTag("Player")) return true;
    return GlobalVariables::TwoPlayer && !JustPlayerOne && o.CompareTag("PlayerTwo");
}

// Any player in the circle counts, wherever the query lists it; the target is the last
// player listed, or the last thing when no player is there.
void AIReact::SearchCircle() {
    auto& physics = platform::PhysicsWorld::Of(GetEngine());
    const Vec2 centre = GetTransform().Position().xy();
    Reacting = false;
    // No player anywhere near: the circle would find nothing.
    if (radius >= 0 && !physics.MayMeet({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, maskLayer))
        return;
    platform::Object* player = nullptr;
    Vec2 playerPoint{};
    for (const platform::RaycastHit2D& hit : physics.CircleCastAll(centre, radius, {}, 0, maskLayer)) {
        platform::Object* o = hit.GetObject();
        if (!o) continue;
        Target = o;
        React(hit.point);
        if (IsPlayer(*o)) {
            player = o;
            playerPoint = hit.point;
        }
    }
    if (!player) return;
    Reacting = true;
    Target = player;
    point = playerPoint;
}

Vec2 AIReact::LineDirection() const {
    const platform::Vec3 scale = GetTransform().LocalScale();
    const float a = ShootAngle * mathf::Deg2Rad;
    // At scale (1, 1) an angle of 0 gives (-1, 0), left, and 90 gives (0, -1), straight down;
    // scale x = -1 mirrors the line to the right.
    return {-scale.x * std::cos(a), -scale.y * std::sin(a)};
}

void AIReact::SearchLine() {
    // With radius 5 the line is 10 long in Both, reaching beyond the circle, and 5 in Linear.
    const float length = mode == ModeEnum::Both ? radius * 2 : radius;
    platform::RaycastHit2D hit =
        BriskTools::BriskRayCastIfNear(GetEngine(), GetTransform().Position().xy(), LineDirection(), length, maskLayer);
    platform::Object* o = hit.GetObject();
    if (!o) {
        Reacting = false;
        return;
    }
    // Only this one hit is judged: an ignored player two on the line gives false, yet still
    // becomes Target.
    Reacting = IsPlayer(*o);
    Target = o;
    React(hit.point);
}

void AIReact::React(Vec2 at) {
    point = at;
    if (updated) return;
    updated = true;
    const double now = GetTime().GameTime();
    if (!(now > nextSFX)) return;
    SoundClip clip = ReactSfx;
    if (AltReactSfx) {
        const int r = GetEngine().GetRandom().Range(0, 9);
        // A draw of 0 to 4 plays ReactSfx, 5 to 7 AltReactSfx, and a higher one nothing; nextSFX
        // moves on even after a silent draw.
        clip = r <= 4 ? ReactSfx : r <= 7 ? AltReactSfx : nullptr;
    }
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1 + _pitch);
    nextSFX = now + SFXDelay;
}

platform::Routine AIReact::Reset(float duration) {
    co_await platform::Wait(duration);
    updated = false;
    // Each call divides the speed again: 3 becomes 2, and a second call makes it 1.33.
    if (auto* walker = GetComponentInParent<AISimpleWalk>()) walker->Speed /= 1.5f;
}

}  // namespace game
