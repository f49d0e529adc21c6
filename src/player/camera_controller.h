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

    // Following the player; false = frozen at the freeze point.
    bool FollowsPlayer = false;
    // Stops following; with instant the camera is placed at the position at once.
    virtual void FreezeAt(platform::Vec3 position, bool instant);
    // Binds the camera to player one and follows it.
    virtual void Setup();
    void LateUpdate() override;

private:
    float _cameraSpeed = 0.3f;
    platform::Vec3 _freezePosition{};
};

}  // namespace game
