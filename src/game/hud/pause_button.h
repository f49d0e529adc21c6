#pragma once
// The HUD's on-screen pause button: a press toggles the pause, as the pause action does.
#include "platform/core/engine.h"

namespace game {

class PauseButton : public platform::Component {
public:
    // Bound to the press of the button on the same object.
    void PauseButtonAction();

    void Awake() override;
};

}  // namespace game
