#pragma once
// The HUD root: the one component the rest of the game talks to. It draws the gem gauge,
// shows and hides the HUD's parts, slides the cinema bars in and out around boss scenes and
// fades the screen to and from black.
#include <string>

#include "game/chat/chat_box.h"
#include "game/hud/goal_meter.h"
#include "game/hud/health_bar.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_sheet.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class GUIManager : public platform::Component {
public:
    platform::SpriteSheetPtr sprites;  // "digits"
    platform::Ref<platform::Object> HUD;
    platform::Ref<platform::Object> PauseScreen;  // holds the pause menu
    platform::Ref<platform::Object> TimeSplash;
    platform::Ref<platform::Object> Buttons, Pad, Analog;
    platform::Ref<platform::Image> PauseButton, ContextualButton, MeleeButton;
    platform::Ref<platform::Image> Fader;
    platform::Ref<platform::Image> Digit0, Digit1;  // tens and ones of the gem gauge
    platform::Ref<platform::Object> JetPackBar;
    platform::Ref<platform::Object> CinemaBarTop, CinemaBarBottom;
    platform::Ref<ChatBox> ChatBar;
    platform::Ref<game::HealthBar> HealthBar;
    platform::Ref<game::HealthBar> HealthBarTwo;
    platform::Ref<GoalMeter> Amulet;
    platform::Ref<platform::Text> HealthBarTwoNotice;
    platform::Ref<platform::Text> PauseLevelNumber;
    float BarAnimationSpeed = 10;  // seconds between two steps of the cinema bars
    bool BarsShowing = false;
    platform::RoutineHandle PlayerTwoFlickerRoutine;

    // The cached HUD, else the scene's; none when the scene has no HUD.
    static GUIManager* Instance(platform::Engine& engine);

    void Start() override;
    virtual void SetHUDActive(bool active);
    virtual void SetAvatarActive(bool active);
    virtual void SetMobileControlsActive(bool active);
    virtual void SetPause(bool paused);
    virtual void SetJetpackBar(bool active);
    virtual void SetTimeSplash(bool active);
    // Player two's notice blinks for 4.25 s.
    virtual platform::Routine FlickerPlayerTwoNotice();
    virtual void RefreshPoints();
    virtual void RefreshSpecialPoints(bool shouldFlicker);
    // Redraws the gem gauge from GameManager.Points.
    virtual void DisplayPoints();
    virtual void SetHealthTwoActive(bool active);
    // Fades the full-screen fader to black (true) or clear (false) over duration seconds.
    virtual void FaderOn(bool state, float duration);
    bool FaderShown() const { return _faderShown; }

    // Player one cannot be hurt while the bars are in.
    platform::Routine SlideBarsIn();
    platform::Routine SlideBarsOut(float delay);

    // "ZONE 2-1", or "ZONE 2-B" in a bonus level.
    static std::string PauseLabel(int world, int levelIndex, int forcedLevelNumber);
    // The gauge's two digits and their colour for points of a capacity.
    struct Gauge {
        int tens = 0, ones = 0;
        platform::Color color;
    };
    static Gauge GaugeOf(int points, int capacity);

private:
    inline static platform::Ref<GUIManager> _instance;
    bool _faderShown = false;
    platform::RoutineHandle _fade;
    int _barSlide = 0;  // the current slide in; a slide out moves it on
    bool _slidingIn = false;

    void PlaceBars(float top, float bottom);
};

}  // namespace game
