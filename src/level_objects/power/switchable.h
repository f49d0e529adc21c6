#pragma once
// The base of every machine the power network switches off. The network knows a machine
// only through these four operations and KeepScanning; the two camera routines let a machine
// show itself to the player while it goes off.
#include "platform/core/engine.h"

namespace game {

class CameraController;

class Switchable : public platform::Component {
public:
    // True lets the network's walk go on along the cable past this machine.
    bool KeepScanning = false;
    platform::Ref<CameraController> cam;  // the main camera's controller

    void Awake() override;
    void Start() override;

    // Switches the machine off (opens its circuit).
    virtual platform::Routine Open(float duration);
    // The reverse of Open; only a door's own timer starts it.
    virtual platform::Routine Close(float duration);
    // The machine's immediate answer to an animated power cut.
    virtual void Flicker() {}
    // Switches the machine off without animation or camera work (a level rebuilt with its
    // plug already pulled).
    virtual platform::Routine InstantOpen(float duration);

    // After duration, the camera stops following the player and glides to the point.
    platform::Routine Freeze(float duration, platform::Vec3 position);
    // After duration, the camera follows player one again.
    platform::Routine Thaw(float duration);

protected:
    // The controller on the object tagged "MainCamera", found when cam is still empty.
    CameraController* FindCamera();
};

}  // namespace game
