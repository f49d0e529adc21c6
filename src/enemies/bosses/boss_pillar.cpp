/*
 * Moves a pillar up or down toward a stored target height. Rise and Sink only set the target and
 * speed through MoveTo, and Update covers the distance frame by frame, shaking the camera until it
 * arrives.
 */
#include "enemies/bosses/boss_pillar.h"

#include "player/camera_controller.h"

namespace game {

using namespace platform;

void BossPillar::Start() {
    targetPosition = GetTransform().Position();
    if (Object* camera = GetEngine().FindWithTag("MainCamera")) sceneCamera = camera->GetComponent<CameraController>();
}

void BossPillar::Rise(float s) { MoveTo(GetTransform().Position().y + Bottom, s); }

void BossPillar::Sink(float s) { MoveTo(GetTransform().Position().y - Bottom, s); }

void BossPillar::MoveTo(float height, float s) {
    if (RiseFallSfx) SoundManager::Instance(GetEngine()).PlaySound(RiseFallSfx, GetTransform().Position(), false, 1);
    speed = s;
    const Vec3 p = GetTransform().Position();
    targetPosition = {p.x, height, p.z};
}

void BossPillar::Update() {
    Transform& t = GetTransform();
    const float y = t.Position().y, target = targetPosition.y;
    if (y == target) return;
    // Close enough: onto the target in this frame.
    if (std::fabs(target - y) <= SnapDistance) {
        // Assigning the stored target itself makes the two heights exactly equal, which the early
        // return above and Moving rely on.
        t.SetPosition(targetPosition);
        return;
    }
    if (CameraController* camera = sceneCamera.Get()) camera->Shake(MoveShake);
    const float step = speed * GetTime().DeltaTime();
    t.Translate({0, y < target ? step : -step, 0});
}

}  // namespace game
