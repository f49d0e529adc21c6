#pragma once
// Keeps a background centred on the main camera (its own z stays).
#include "platform/core/engine.h"

namespace game {

class LevelBackground : public platform::Component {
public:
    bool FollowCamera = true;
    bool FollowCameraEditMode = true;  // the editor's flag; play ignores it

    void OnEnable() override;
    void Update() override;

private:
    platform::Ref<platform::Object> _camera;
};

}  // namespace game
