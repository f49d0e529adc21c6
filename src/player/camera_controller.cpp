#include "player/camera_controller.h"

#include "game/game_manager.h"

namespace game {

void CameraController::Awake() { _cameraSpeed = CameraSpeed; }
void CameraController::LookUp() {}
void CameraController::LookDown() {}
void CameraController::ResetLookUpDown() {}
void CameraController::RestoreSpeed() { CameraSpeed = _cameraSpeed; }

void CameraController::FreezeAt(platform::Vec3 position, bool instant) {
    FollowsPlayer = false;
    _freezePosition = position;
    if (instant) GetTransform().SetPosition({position.x, position.y, GetTransform().Position().z});
}

void CameraController::Setup() {
    GetLog().Info("Setting up camera");
    FollowsPlayer = true;
}

// Until the camera's framing lands: frozen at the freeze point, or centred on player one.
void CameraController::LateUpdate() {
    platform::Vec3 goal = _freezePosition;
    if (FollowsPlayer) {
        CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
        if (!player) return;
        goal = player->GetTransform().Position();
    }
    GetTransform().SetPosition({goal.x, goal.y, GetTransform().Position().z});
}

}  // namespace game
