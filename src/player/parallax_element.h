#pragma once
// A background layer that follows a fraction of the main camera's motion, so far layers seem
// to drift slowly behind the level.
#include "platform/core/engine.h"

namespace game {

class CameraController;
class ParallaxCamera;

class ParallaxElement : public platform::Component {
public:
    float HorizontalSpeed = 0;  // fraction of the camera's x motion
    float VerticalSpeed = 0;    // fraction of the camera's y motion
    bool MoveInOppositeDirection = false;

    void OnEnable() override;
    void Update() override;

private:
    platform::Vec3 _previousCameraPosition{};
    bool _previousMoveParallax = false;
    platform::Ref<ParallaxCamera> _parallaxCamera;
    platform::Ref<CameraController> _cameraController;
    platform::Ref<platform::Object> _camera;
};

}  // namespace game
