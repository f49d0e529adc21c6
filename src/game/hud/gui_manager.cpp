/*
 * Redraws the HUD from the game manager's state and switches the scene objects it refers to,
 * skipping those that are missing. Timed effects run as routines: a new fade stops the one before
 * it through its handle, while the cinema bars coordinate through _barSlide, _slidingIn and
 * BarsShowing. SlideBarsIn takes away player one's ability to be hurt and SlideBarsOut gives it
 * back, so a slide in has to be followed by a slide out.
 */
#include "game/hud/gui_manager.h"

#include "game/game_manager.h"
#include "game/hud/hud_tools.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

// The loops place the bars at steps 0 to 39, so a slide covers 39 * 4 = 156 units.
constexpr int BarSteps = 40;
constexpr float BarStep = 4;

void SetActive(const Ref<Object>& object, bool active) {
    if (Object* o = object.Get()) o->SetActive(active);
}

void PlaceRect(const Ref<Object>& object, float y) {
    if (Object* o = object.Get())
        if (auto* rect = o->GetComponent<RectTransform>()) rect->AnchoredPosition = {0, y};
}

}  // namespace

GUIManager* GUIManager::Instance(Engine& engine) {
    GUIManager* cached = _instance.Get();
    // The cache is static and can outlast a scene or an engine, so it counts only for this engine
    // and while its object is not being destroyed. A failed search is cached as none, and the next
    // call searches again.
    if (cached && &cached->GetEngine() == &engine && !cached->GetObject().IsPendingDestroy()) return cached;
    GUIManager* found = engine.FindObjectOfType<GUIManager>();
    _instance = found;
    return found;
}

void GUIManager::Start() {
    Engine& engine = GetEngine();
    Object* cameraObject = engine.FindWithTag("MainCamera");
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    // Without a main camera the screen counts as 16:9, which leaves the touch controls at full
    // size.
    float aspect = camera ? camera->Aspect() : 16.0f / 9.0f;
    engine.GetLog().Info("GUI Manager start: " + std::to_string(aspect));
    sprites = SpriteSheets::Of(engine).Find("digits");
    // On narrow screens the touch controls shrink toward their corners.
    if (aspect < 1.5f) {
        if (Object* analog = Analog.Get())
            if (auto* rect = analog->GetComponent<RectTransform>()) {
                rect->SetScale({0.5f, 0.5f});
                rect->AnchoredPosition = {160, 160};
            }
        if (Object* buttons = Buttons.Get())
            if (auto* rect = buttons->GetComponent<RectTransform>()) {
                rect->SetScale({0.4f, 0.4f});
                rect->AnchoredPosition = {-132, 180};
            }
    }
    if (Image* contextual = ContextualButton.Get()) contextual->SetEnabled(false);
    RefreshPoints();
    if (Amulet) Amulet->DisplayPoints(false);
    SetHealthTwoActive(false);
    if (Text* notice = HealthBarTwoNotice.Get()) notice->SetEnabled(false);
}

void GUIManager::SetHUDActive(bool active) { SetActive(HUD, active); }
void GUIManager::SetAvatarActive(bool active) { SetActive(HUD, active); }
void GUIManager::SetJetpackBar(bool active) { SetActive(JetPackBar, active); }
void GUIManager::SetTimeSplash(bool active) { SetActive(TimeSplash, active); }

void GUIManager::SetMobileControlsActive(bool active) {
    SetActive(Pad, active);
    SetActive(Buttons, active);
    if (Image* pause = PauseButton.Get()) pause->SetEnabled(active);
}

std::string GUIManager::PauseLabel(int world, int levelIndex, int forcedLevelNumber) {
    std::string label = "ZONE " + std::to_string(world) + "-";
    // The level index counts from 0, so index 0 of world 2 reads "ZONE 2-1"; a forced number above
    // 1000 marks a bonus level.
    return forcedLevelNumber > 1000 ? label + "B" : label + std::to_string(levelIndex + 1);
}

void GUIManager::SetPause(bool paused) {
    if (Text* label = PauseLevelNumber.Get()) {
        int levelIndex = GlobalVariables::LevelIndex;
        // The scene's own grid knows which level is loaded and wins over the global index.
        if (PickerTileMap* grid = GameManager::Instance(GetEngine()).Grid.Get()) levelIndex = grid->LevelIndex;
        label->SetText(PauseLabel(GlobalVariables::WorldIndex, levelIndex, GlobalVariables::ForceLevelNumber));
    }
    SetActive(PauseScreen, paused);
}

Routine GUIManager::FlickerPlayerTwoNotice() {
    constexpr float Blink = 0.25f;
    // The reference is looked up anew at each blink, so a notice that vanishes between waits is
    // skipped.
    Ref<Text> notice = HealthBarTwoNotice;
    auto show = [&notice](bool on) {
        if (Text* t = notice.Get()) t->SetEnabled(on);
    };
    show(true);
    co_await Wait(Blink);
    // With the wait above, eight rounds of two make 17 waits of 0.25 s.
    for (int i = 0; i < 8; ++i) {
        show(false);
        co_await Wait(Blink);
        show(true);
        co_await Wait(Blink);
    }
    show(false);
    PlayerTwoFlickerRoutine = {};
}

void GUIManager::RefreshPoints() { DisplayPoints(); }

void GUIManager::RefreshSpecialPoints(bool shouldFlicker) {
    if (Amulet) Amulet->DisplayPoints(shouldFlicker);
}

// 30 of 40 gems give 0.75, shown as 75 in white. 1 of 200 gives 0.5 percent, which truncates to 0
// and takes the early return.
GUIManager::Gauge GUIManager::GaugeOf(int points, int capacity) {
    float f = capacity > 0 ? static_cast<float>(points) / static_cast<float>(capacity) : 0.0f;
    Gauge gauge;
    gauge.color = GaugeColor(f);
    int p = static_cast<int>(f * 100);
    if (p < 1) {
        gauge.ones = f == 0 ? 0 : 1;  // any gem shows at least "01"
        return gauge;
    }
    // Two digits cannot show 100, so a full gauge reads 99.
    p = std::min(p, 99);
    gauge.tens = p / 10;
    gauge.ones = p % 10;
    return gauge;
}

void GUIManager::DisplayPoints() {
    GameManager& manager = GameManager::Instance(GetEngine());
    CharacterBehavior* one = manager.Player.Get();
    if (!one) return;
    // Takes the running count while there is one, so the digits climb with it instead of jumping
    // to the total.
    Gauge gauge = GaugeOf(manager.CountedPoints(), one->BehaviorParameters().MaxGems);
    const std::pair<Image*, int> digits[] = {{Digit0.Get(), gauge.tens}, {Digit1.Get(), gauge.ones}};
    for (auto [image, value] : digits) {
        if (!image) continue;
        if (sprites) image->Sprite = sprites->At(value);
        image->color = gauge.color;
    }
}

void GUIManager::SetHealthTwoActive(bool active) {
    game::HealthBar* two = HealthBarTwo.Get();
    if (!two) return;
    // Whitened before the bar is switched, so a tint left by a flicker does not stay on the frame.
    if (Image* frame = two->Frame.Get()) frame->color = Color::White();
    two->GetObject().SetActive(active);
}

void GUIManager::FaderOn(bool state, float duration) {
    // Holds the state last asked for, from the moment of the call, even while the fade still runs
    // or when there is no fader.
    _faderShown = state;
    Image* fader = Fader.Get();
    if (!fader) return;
    fader->GetObject().SetActive(true);
    Color target = Color::Black();
    target.a = state ? 1.0f : 0.0f;
    // The latest request wins: a door clearing the screen must not fight a level's fade out.
    StopRoutine(_fade);
    _fade = StartRoutine(BriskTools::FadeImage(Fader, duration, target));
}

void GUIManager::PlaceBars(float top, float bottom) {
    PlaceRect(CinemaBarTop, top);
    PlaceRect(CinemaBarBottom, bottom);
}

Routine GUIManager::SlideBarsIn() {
    // Each slide in takes a new number and compares it after every wait; a different number means
    // that a later slide has taken over, and this one ends without touching the shared flags.
    int slide = ++_barSlide;
    _slidingIn = true;
    if (CharacterBehavior* one = GameManager::Instance(GetEngine()).Player.Get()) one->TakesDamage = false;
    for (int i = 0; i < BarSteps; ++i) {
        // The top bar moves from 200 down to 44, the bottom one mirrors it.
        PlaceBars(200 - BarStep * static_cast<float>(i), -200 + BarStep * static_cast<float>(i));
        co_await Wait(BarAnimationSpeed);
        if (slide != _barSlide) co_return;  // a slide out took over
    }
    _slidingIn = false;
    BarsShowing = true;
}

Routine GUIManager::SlideBarsOut(float delay) {
    co_await Wait(delay);
    GameManager& manager = GameManager::Instance(GetEngine());
    // Player one is thawed after the delay in every case, even when no bars are showing.
    manager.ThawCharacter();
    // Cut short while still sliding in: the bars go back out of view and player one can be
    // hurt again, instead of staying invulnerable behind bars that never finished.
    if (_slidingIn) {
        // Moving the number on makes the waiting slide in stop at its next wake-up, before it can
        // place the bars again.
        ++_barSlide;
        _slidingIn = false;
        PlaceBars(200, -200);
        if (CharacterBehavior* one = manager.Player.Get()) one->TakesDamage = true;
        co_return;
    }
    if (!BarsShowing) co_return;
    for (int i = 0; i < BarSteps; ++i) {
        // Starts at 40, one step from the 44 where the slide in ended, and stops at 196.
        PlaceBars(40 + BarStep * static_cast<float>(i), -40 - BarStep * static_cast<float>(i));
        co_await Wait(BarAnimationSpeed);
    }
    // Cleared only after the last step, so until then the bars count as showing and player one
    // stays unhurt.
    BarsShowing = false;
    if (CharacterBehavior* one = manager.Player.Get()) one->TakesDamage = true;
}

}  // namespace game
