/*
 * Finds the tagged main camera when enabled, then copies its x and y on each update while
 * FollowCamera is set.
 */
#include "game/level/level_background.h"

namespace game {

using namespace platform;

void LevelBackground::OnEnable() { _camera = GetEngine().FindWithTag("MainCamera"); }

void LevelBackground::Update() {
    Object* camera = _camera.Get();
    if (!camera || !FollowCamera) return;
    Vec3 c = camera->GetTransform().Position();
    GetTransform().SetPosition({c.x, c.y, GetTransform().Position().z});
}

}  // namespace game
