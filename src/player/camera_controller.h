#pragma once
// The scene camera's follow. Framing, bounds and shakes come with the camera; what is here
// are the calls the player makes on it.
#include "platform/core/engine.h"

namespace game {

class CameraController : public platform::Component {
public:
    float CameraSpeed = 0.3f;  // smoothing time of the follow; others change it for a while

    void Awake() override;
    virtual void LookUp();
    virtual void LookDown();
    virtual void ResetLookUpDown();
    void RestoreSpeed();

private:
    float _cameraSpeed = 0.3f;
};

}  // namespace game
