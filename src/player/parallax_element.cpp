/*
 * Moves its layer each frame by a scaled share of the camera's motion since the frame before.
 * OnEnable looks up the tagged camera and records its position as the starting point; Update needs
 * that camera to be alive and to carry a ParallaxCamera.
 */
#include "player/parallax_element.h"

#include "player/camera_controller.h"
#include "player/parallax_camera.h"

namespace game {

using namespace platform;

void ParallaxElement::OnEnable() {
    _camera = GetEngine().FindWithTag("MainCamera");
    Object* camera = _camera.Get();
    if (!camera) return;
    _cameraController = camera->GetComponent<CameraController>();
    _parallaxCamera = camera->GetComponent<ParallaxCamera>();
    // Taken anew at each enabling, so camera motion made while the layer was disabled is not added
    // in one jump.
    _previousCameraPosition = camera->GetTransform().Position();
    if (ParallaxCamera* parallax = _parallaxCamera.Get()) _previousMoveParallax = parallax->MoveParallax;
}

void ParallaxElement::Update() {
    ParallaxCamera* parallax = _parallaxCamera.Get();
    Object* camera = _camera.Get();
    if (!parallax || !camera) return;
    Vec3 now = camera->GetTransform().Position();
    // A camera that was left alone while parallax was off must not jump the layer.
    if (parallax->MoveParallax && !_previousMoveParallax) _previousCameraPosition = now;
    _previousMoveParallax = parallax->MoveParallax;

    Vec3 delta = now - _previousCameraPosition;
    // With HorizontalSpeed 0.25, a camera step of 4 to the right moves the layer 1 to the right,
    // or 1 to the left when the direction is reversed.
    Vec3 move{delta.x * HorizontalSpeed, delta.y * VerticalSpeed, 0};
    if (MoveInOppositeDirection) move = -move;
    GetTransform().Translate(move);
    _previousCameraPosition = now;
}

}  // namespace game
