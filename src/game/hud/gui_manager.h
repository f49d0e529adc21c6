#pragma once
// The HUD root: the one component the rest of the game talks to. The gauge, bars, pause
// screen and fader are drawn by the HUD itself; what is here are the calls the game makes.
#include "game/chat/chat_box.h"
#include "game/hud/goal_meter.h"
#include "game/hud/health_bar.h"
#include "platform/core/engine.h"

namespace game {

class GUIManager : public platform::Component {
public:
    platform::Ref<game::HealthBar> HealthBar;
    platform::Ref<game::HealthBar> HealthBarTwo;
    platform::Ref<GoalMeter> Amulet;
    platform::Ref<ChatBox> ChatBar;
    platform::Ref<platform::Object> PauseScreen;  // holds the pause menu
    platform::RoutineHandle PlayerTwoFlickerRoutine;

    // The cached HUD, else the scene's; none when the scene has no HUD.
    static GUIManager* Instance(platform::Engine& engine);

    virtual void SetMobileControlsActive(bool active);
    virtual void SetPause(bool paused);
    // Player two's notice blinks for 4.25 s (its art comes with the HUD).
    virtual platform::Routine FlickerPlayerTwoNotice();
    virtual void RefreshPoints();
    virtual void RefreshSpecialPoints(bool shouldFlicker);
    // Redraws the gem gauge from GameManager.Points.
    virtual void DisplayPoints();
    virtual void SetHealthTwoActive(bool active);
    // Fades the full-screen fader to black (true) or clear (false) over duration seconds.
    virtual void FaderOn(bool state, float duration);
    bool FaderShown() const { return _faderShown; }

private:
    inline static platform::Ref<GUIManager> _instance;
    bool _faderShown = false;
};

}  // namespace game
