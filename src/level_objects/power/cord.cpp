/*
 * Switches one cable tile between its lit and dark looks. SetPulse marks the tile as reached and
 * may reverse its animation, while Flicker and InstantOff turn its collider off at once and end
 * with the dark renderer showing. Both looks change together in ShowLit, which skips a renderer
 * that Awake did not find.
 */
#include "level_objects/power/cord.h"

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"

namespace game {

using platform::Routine;
using platform::SpriteRenderer;
using platform::Wait;

void Cord::Awake() {
    std::vector<SpriteRenderer*> renderers = GetComponentsInChildren<SpriteRenderer>(true);
    if (!renderers.empty()) cableOn = renderers[0];
    if (renderers.size() > 1) cableOff = renderers[1];
    _animator = GetComponent<platform::Animator>();
    _box = GetComponent<platform::BoxCollider2D>();
}

bool Cord::Reverses(int direction, int frame) {
    switch (direction) {
        case 0: return frame == 154;
        case 1: return frame == 152;
        case 2: return frame == 150 || frame == 155;
        case 3: return frame == 151 || frame == 153;
        default: return false;
    }
}

void Cord::SetPulse(int direction) {
    // Set even without an animator, because the powering walk relies on this mark to avoid
    // entering a tile twice.
    Energized = true;
    if (platform::Animator* animator = _animator.Get(); animator && Reverses(direction, ReferenceFrame))
        animator->Play("Reverse");
}

// The three routines start together, so their delays count from this call and do not add up: the
// last change comes at 0.498 s, not 1.245 s.
void Cord::Flicker() {
    if (auto* box = _box.Get()) box->SetEnabled(false);
    StartRoutine(Off(0.332f));
    StartRoutine(On(0.415f));
    StartRoutine(Off(0.498f));
}

void Cord::InstantOff() {
    if (auto* box = _box.Get()) box->SetEnabled(false);
    ShowLit(false);
}

Routine Cord::Off(float duration) {
    co_await Wait(duration);
    ShowLit(false);
}

Routine Cord::On(float duration) {
    co_await Wait(duration);
    ShowLit(true);
}

void Cord::ShowLit(bool lit) {
    if (auto* off = cableOff.Get()) off->SetEnabled(!lit);
    if (auto* on = cableOn.Get()) on->SetEnabled(lit);
}

}  // namespace game
