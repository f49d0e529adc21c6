#pragma once
// The main camera's controller (placeholder: freeze, follow and set-up only).
#include "platform/core/engine.h"

namespace game {

class CameraController : public platform::Component {
public:
    bool FollowsPlayer = false;

    void FreezeAt(platform::Vec3 position, bool instant);
    void Setup();
    void LateUpdate() override;

    platform::Vec3 FreezePosition() const { return _freezePosition; }

private:
    platform::Vec3 _freezePosition{};
};

}  // namespace game
