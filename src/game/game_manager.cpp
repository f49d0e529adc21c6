/*
 * Holds the state of a run that its objects share: the gem counts, the time scale and pause,
 * whether characters may move, and the second player. Changes to the counts are passed on to the
 * HUD, which is looked up on each use and may be absent. Gem gains change _points first and let
 * _counter catch up for display, while special gems arrive one by one through delayed routines.
 * Player two is created by BeamIn and removed by BeamOut, which can chain into a fresh BeamIn.
 */
#include "game/game_manager.h"

#include <algorithm>

#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "platform/anim/animator.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"

namespace game {

namespace {
constexpr float CountInterval = 0.1f;       // one gauge redraw per step of the gem count
constexpr int CountBigStep = 10;            // the count moves by 10 while more than 10 remain
constexpr float SpecialGemInterval = 0.05f;
constexpr int SpecialGemSoundEvery = 8;     // sound and flicker on steps 1, 9, 17, ...
constexpr int SpecialGemSchedulingLimit = 200;
constexpr int PlayerTwoBeamHealth = 5;
constexpr float BeamInEffectDrop = 1;
constexpr float BeamOutEffectDrop = 0.5f;
constexpr float BeamOutDestroyDelay = 0.01f;
// Must stay longer than BeamOutDestroyDelay: the old player two is due to go after 0.01 seconds,
// before the new one is created.
constexpr float AutoBeamInDelay = 0.015f;
const char* const PlayerTwoTemplate = "PlayableCharacters/Rorez";
const char* const BeamEffectTemplate = "FX/AphidBeam";
}  // namespace

// --- capacities ---------------------------------------------------------------------------

int GameManager::MaxGems() const {
    // Without a player the global value stands in, so gems can be counted before one is set.
    return Player ? Player->BehaviorParameters().MaxGems : GlobalVariables::MaxGems;
}

int GameManager::MaxSpecialGems() const {
    return Player ? Player->BehaviorParameters().MaxSpecialGems : CharacterBehaviorParameters{}.MaxSpecialGems;
}

// The inner max matters because std::clamp is undefined when its upper bound lies below the lower
// one.
int GameManager::ClampPoints(int points) const { return std::clamp(points, 0, std::max(0, MaxGems())); }

float GameManager::PointPercentage() const {
    int capacity = MaxGems();
    // 25 gems of 100 give 0.25; a capacity of 0 gives 0 instead of a division by zero.
    return capacity > 0 ? static_cast<float>(_points) / static_cast<float>(capacity) : 0.0f;
}

// --- gems ---------------------------------------------------------------------------------

void GameManager::Reset() {
    _points = 0;
    Player.Reset();
    // A reset during a pause would otherwise leave time standing still.
    GetTime().SetTimeScale(1);
    _paused = false;
    // Movement stays off until something such as ThawCharacter allows it.
    CanMove = false;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->RefreshPoints();
}

void GameManager::AddPoints(int pointsToAdd) {
    // Only one count runs at a time. A gain during a count raises _points directly, and the
    // running loop then counts on to the new target.
    if (IsRoutineRunning(AddRoutine)) {
        AddPointsInstant(pointsToAdd);
        return;
    }
    AddRoutine = StartRoutine(AddPoint(pointsToAdd));
}

void GameManager::AddPointsInstant(int pointsToAdd) {
    _points = ClampPoints(_points + pointsToAdd);
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->RefreshPoints();
}

platform::Routine GameManager::AddPoint(int points) {
    _counter = _points;
    // The real total is complete before the display starts to move, so code that reads it needn't
    // wait for the count.
    _points = ClampPoints(_points + points);
    co_await platform::Wait(CountInterval);
    while (_counter < _points) {
        // From 5 to 30 the counter goes 15, 25, then 26 to 30 in single steps, because only 5
        // remain after 25. It can't overshoot, since a step of 10 is taken only with more than 10
        // left.
        _counter += _points - _counter <= CountBigStep ? 1 : CountBigStep;
        if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->DisplayPoints();
        co_await platform::Wait(CountInterval);
    }
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->RefreshPoints();
    // Clears the handle so that the next AddPoints starts a new count.
    AddRoutine = {};
}

void GameManager::SetPoints(int points) {
    // Stored as given, without the clamp that the adding methods apply.
    _points = points;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->RefreshPoints();
}

void GameManager::AddSpecialPoints(int pointsToAdd) {
    GUIManager* hud = GUIManager::Instance(GetEngine());
    // A single gem skips the delay and always plays its sound and flicker.
    if (pointsToAdd == 1) {
        _specialPoints = std::clamp(_specialPoints + 1, 0, std::max(0, MaxSpecialGems()));
        if (hud) {
            hud->RefreshSpecialPoints(true);
            if (hud->Amulet) hud->Amulet->PlaySound();
        }
        return;
    }
    for (int i = 1; i <= pointsToAdd; ++i) {
        bool flicker = (i - 1) % SpecialGemSoundEvery == 0;
        if (flicker && hud && hud->Amulet) hud->Amulet->PlaySound();
        // Gem i lands after i * 0.05 seconds: ten gems take half a second, with a flicker on the
        // first and the ninth. Zero or fewer schedule nothing.
        StartRoutine(AddSpecialPoint(static_cast<float>(i) * SpecialGemInterval, flicker));
        if (_specialPoints >= SpecialGemSchedulingLimit) break;
    }
}

platform::Routine GameManager::AddSpecialPoint(float delay, bool shouldFlicker) {
    co_await platform::Wait(delay);
    // Clamped on landing, so several overlapping gains still stop at the capacity.
    _specialPoints = std::clamp(_specialPoints + 1, 0, std::max(0, MaxSpecialGems()));
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->RefreshSpecialPoints(shouldFlicker);
}

void GameManager::SetSpecialPoints(int points) {
    _specialPoints = points;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->RefreshSpecialPoints(false);
}

// --- time and pause -----------------------------------------------------------------------

void GameManager::SetTimeScale(float newTimeScale) {
    // Only one earlier scale is remembered, so a second call before ResetTimeScale replaces it.
    _savedTimeScale = GetTime().TimeScale();
    GetTime().SetTimeScale(newTimeScale);
}

void GameManager::ResetTimeScale() { GetTime().SetTimeScale(_savedTimeScale); }

void GameManager::Pause() {
    // A second Pause acts as a toggle. It also keeps 0 from being saved as the scale to return to;
    // a pause during slow motion at 0.5 goes back to 0.5.
    if (GetTime().TimeScale() <= 0) {
        UnPause();
        return;
    }
    GetLog().Info("Pausing");
    SetTimeScale(0);
    _paused = true;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetPause(true);
}

void GameManager::UnPause() {
    GetLog().Info("Unpausing");
    ResetTimeScale();
    _paused = false;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetPause(false);
}

// --- freezing -----------------------------------------------------------------------------

namespace {
// Clears the input and forces already set and stops the gun, so nothing started before the freeze
// carries on through it.
void Freeze(CharacterBehavior& player) {
    player.SetHorizontalMove(0);
    player.SetVerticalMove(0);
    if (BriskController* controller = player.Controller()) {
        controller->SetHorizontalForce(0);
        controller->SetVerticalForce(0);
    }
    if (CharacterShoot* gun = player.shoot()) gun->ShootStop();
}
}  // namespace

void GameManager::FreezeCharacter() {
    if (Player) Freeze(*Player);
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetMobileControlsActive(false);
    if (PlayerTwo) Freeze(*PlayerTwo);
    CanMove = false;
}

void GameManager::ThawCharacter() {
    if (Player) {
        // Drops movement values set during the freeze, so player one starts from rest.
        Player->SetHorizontalMove(0);
        Player->SetVerticalMove(0);
    }
    CanMove = true;
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetMobileControlsActive(true);
}

// --- player two ---------------------------------------------------------------------------

void GameManager::PlayBeamEffect(platform::Vec3 position) {
    auto& engine = GetEngine();
    platform::Object* effect = engine.Instantiate(BeamEffectTemplate, position, 0);
    if (!effect) {
        GetLog().Info(std::string("No template ") + BeamEffectTemplate);
        return;
    }
    // Gone after its animation; an effect without one goes at the end of the frame.
    auto* animator = effect->GetComponentInChildren<platform::Animator>();
    engine.Destroy(*effect, animator ? animator->GetCurrentAnimatorStateInfo().length : 0.0f);
}

platform::Routine GameManager::BeamIn(float delay) {
    co_await platform::Wait(delay);
    // Checked after the wait, since player one may have gone during it.
    if (!Player) {
        GetLog().Info("No player one to beam player two in beside");
        co_return;
    }
    auto& engine = GetEngine();
    platform::Object* two =
        engine.Instantiate(PlayerTwoTemplate, Player->GetTransform().Position(), GetTransform().EulerZ());
    CharacterBehavior* behavior = two ? two->GetComponent<CharacterBehavior>() : nullptr;
    if (!behavior) {
        GetLog().Error(std::string("No player two from ") + PlayerTwoTemplate);
        // An object without a CharacterBehavior is removed again, so no half-made player stays in
        // the scene.
        if (two) engine.Destroy(*two);
        co_return;
    }
    PlayerTwo = behavior;
    behavior->Health = PlayerTwoBeamHealth;
    if (GUIManager* hud = GUIManager::Instance(engine)) hud->SetHealthTwoActive(true);
    GlobalVariables::TwoPlayer = true;
    behavior->PlayBeamSound();
    platform::Vec3 at = behavior->GetTransform().Position();
    PlayBeamEffect({at.x, at.y - BeamInEffectDrop, 0});
}

platform::Routine GameManager::BeamOut(float delay, bool autoBeamIn) {
    co_await platform::Wait(delay);
    CharacterBehavior* two = PlayerTwo.Get();
    if (!two) co_return;
    // Read before the object is given up for destruction, as the effect needs the place.
    platform::Vec3 at = two->GetTransform().Position();
    // An automatic return shows only the effect of the BeamIn that follows.
    if (!autoBeamIn) PlayBeamEffect({at.x, at.y - BeamOutEffectDrop, 0});
    // The short delay keeps the object alive for the OnInvisible call below.
    GetEngine().Destroy(two->GetObject(), BeamOutDestroyDelay);
    GlobalVariables::TwoPlayer = false;
    two->OnInvisible(false);
    // Released before BeamIn is started, which sets PlayerTwo to the new character.
    PlayerTwo.Reset();
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetHealthTwoActive(false);
    if (autoBeamIn) StartRoutine(BeamIn(AutoBeamInDelay));
}

}  // namespace game
