#include "player/camera_controller.h"

namespace game {

void CameraController::Awake() { _cameraSpeed = CameraSpeed; }
void CameraController::LookUp() {}
void CameraController::LookDown() {}
void CameraController::ResetLookUpDown() {}
void CameraController::RestoreSpeed() { CameraSpeed = _cameraSpeed; }

}  // namespace game
