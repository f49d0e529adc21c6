/*
 * Glides a spike towards a movable target. Update closes the gap in each frame, while Popup and
 * Drop only set targetPos, so Start must record the rest position before either runs.
 */
#include "level_objects/traps/popup_spike.h"

#include <algorithm>

namespace game {

using namespace platform;

void PopupSpike::Start() {
    orgPos = GetTransform().Position();
    targetPos = orgPos;
}

void PopupSpike::Update() {
    // Clamped, so a long frame lands on the target instead of overshooting it.
    const float t = std::min(1.0f, GlideRate * GetTime().DeltaTime());
    Transform& self = GetTransform();
    const Vec3 p = self.Position();
    // A frame of 0.02 s covers a tenth of what is left: 1.5 units shrink to 1.35, so the glide
    // slows towards its end.
    self.SetPosition(p + (targetPos - p) * t);
}

Routine PopupSpike::Popup(float duration) {
    co_await Wait(duration);
    targetPos = GetTransform().Position() + Vec3{0, Rise, 0};
    if (GetEngine().GetRandom().Range(0, 2) == 0 && PopSfx)
        SoundManager::Instance(GetEngine()).PlaySound(PopSfx, GetTransform().Position(), false, 1);
    StartRoutine(Drop(UpTime));
}

Routine PopupSpike::Drop(float duration) {
    co_await Wait(duration);
    targetPos = orgPos;
}

}  // namespace game
