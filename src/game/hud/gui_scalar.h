#pragma once
// Sizes a piece of UI for the screen it runs on: its rectangle takes MobileScale.
#include "platform/core/engine.h"

namespace game {

class GUIScalar : public platform::Component {
public:
    float MobileScale = 1;
    float DesktopScale = 0.65f;  // not read

    void Start() override;
};

}  // namespace game
