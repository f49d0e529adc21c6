#pragma once
// The title screen: waits for the touch button "Jump", fades to black and loads the first
// scene. Keys and pads reach the same button through the scene's StartScreenKeys.
#include <string>

#include "platform/core/engine.h"

namespace game {

class StartScreen : public platform::Component {
public:
    std::string FirstLevel = "MainMenu";
    float _delayAfterClick = 1;  // seconds of the fade before the load

    void Start() override;
    void Update() override;
    virtual platform::Routine LoadFirstLevel();
    bool Loading() const { return _loading; }

private:
    bool _loading = false;  // one load: a second press during the fade is ignored
};

// Presses the title screen's "Jump" touch button while player one holds Jump or Select,
// so the title leads on from a keyboard or pad as from a tap.
class StartScreenKeys : public platform::Component {
public:
    void Update() override;

private:
    bool _held = false;
};

}  // namespace game
