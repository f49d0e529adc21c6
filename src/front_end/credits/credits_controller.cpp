/*
 * Three timelines run side by side: PlaySongTwo waits through the songs as a routine, while the
 * closing fade and the background change are timers that Update advances. onCreditEvent only sets
 * up those timers, and StepFadeOut and StepBackground do the visible work on two separate images.
 * Play resets the pictures and timers and starts the roll. The ways out all pass through Leave,
 * which acts once.
 */
#include "front_end/credits/credits_controller.h"

#include <algorithm>

#include "platform/input/input_manager.h"
#include "platform/ui/scene_fade.h"
#include "player/joystick_manager.h"

namespace game {

using namespace platform;

namespace {

constexpr float FinishSpeed = 30;  // the roll's speed as "finish" starts slowing it

}  // namespace

void CreditsController::Start() {
    if (AudioSource* first = Song(0)) first->Play();
    Play();
    const float first = Song(0) ? Song(0)->ClipLength() : 0;
    // With songs of 120 s and 90 s, the second starts at 121 s and the scene is left at 213 s.
    // Without any songs the waits are 1 s and 2 s, so it is left after 3 s.
    StartRoutine(PlaySongTwo(first + 1));
}

void CreditsController::Play() {
    if (Image* bg = bgImage.Get()) {
        if (!images.empty()) bg->Sprite = images[0];
        // The background starts fully transparent and shows only once a picture change fades it
        // in.
        bg->color = Color{1, 1, 1, 0};
    }
    if (Image* fade = fadeImage.Get()) fade->color = Color{0, 0, 0, 0};
    isFadeOut = false;
    fadeOutTime = 0;
    changeBgTime = 0;
    changeSprite = nullptr;
    if (CreditRoll* roll = endCredits.Get()) roll->Play();
}

Routine CreditsController::PlaySongTwo(float duration) {
    co_await Wait(duration);
    AudioSource* second = Song(1);
    if (second) second->Play();
    co_await Wait((second ? second->ClipLength() : 0) + 2);
    Leave(1);
}

void CreditsController::onCreditEvent(const std::string& eventName) {
    if (eventName == "image1") {
        changeBgImame(images.empty() ? nullptr : images[0], true);
    } else if (eventName.size() == 6 && eventName.rfind("image", 0) == 0 && eventName[5] >= '2' && eventName[5] <= '6') {
        // "image4" gives index 3. The tests above limit the digit to 2 to 6, so the subtraction
        // cannot go below 1; an index past the end of the list becomes a null sprite, which
        // changeBgImame turns down.
        const auto index = static_cast<std::size_t>(eventName[5] - '1');
        changeBgImame(index < images.size() ? images[index] : nullptr, false);
    } else if (eventName == "finish") {
        FadeOut();
    }
}

void CreditsController::changeBgImame(SpritePtr sprite, bool first) {
    if (!sprite) {
        GetLog().Info("Credits: no background picture for the change");
        return;
    }
    changeSprite = std::move(sprite);
    // Starting at 1 skips the second spent fading out the old picture, so a first picture takes 1
    // s to appear and a later change 2 s.
    changeBgTime = first ? 1 : 0;
}

void CreditsController::FadeOut() {
    fadeOutTime = 0;
    isFadeOut = true;
}

void CreditsController::EndNow() { Leave(1); }

void CreditsController::Update() {
    // 1. the skip
    InputManager& input = GetEngine().Service<InputManager>();
    if (input.IsReady()) {
        // Tried again each frame until the input manager hands out a player.
        if (!_player) Setup();
        if (_player && _player->GetButton("Stop") && canStop) {
            Leave(1.25f);
            canStop = false;
        }
    }
    const float dt = GetTime().DeltaTime();
    // 2. the fade-out after "finish"
    if (isFadeOut) StepFadeOut(dt);
    // 3. the background change
    if (changeSprite) StepBackground(dt);
}

void CreditsController::StepFadeOut(float dt) {
    // At 0.5 s the roll's speed is 15, from 1 s to 3 s it stands still, at 4.5 s the screen is
    // half black and at 6 s fully black. The timer runs on after that, so the IsPlaying test keeps
    // Stop from being called every frame.
    const float t = fadeOutTime += dt;
    CreditRoll* roll = endCredits.Get();
    if (t <= 1) {
        if (roll) roll->scrollSpeed = (1 - t) * FinishSpeed;
    } else if (t <= 3) {
        if (roll) roll->scrollSpeed = 0;
    } else {
        const float alpha = std::min(1.0f, (t - 3) / 3);
        if (Image* fade = fadeImage.Get()) fade->color = Color{0, 0, 0, alpha};
        if (alpha >= 1 && roll && roll->IsPlaying()) roll->Stop();
    }
}

void CreditsController::StepBackground(float dt) {
    const float t = changeBgTime += dt;
    Image* bg = bgImage.Get();
    if (t <= 1) {
        if (bg) bg->color = Color{1, 1, 1, 1 - t};
    } else if (t <= 2) {
        if (bg) {
            bg->Sprite = changeSprite;
            bg->color = Color{1, 1, 1, t - 1};
        }
    } else {
        if (bg) {
            bg->Sprite = changeSprite;
            bg->color = Color::White();
        }
        // Letting go of the picture ends the change: Update calls this step only while one is set.
        changeSprite = nullptr;
    }
}

void CreditsController::Setup() {
    InputManager& input = GetEngine().Service<InputManager>();
    if (_joystickFound) return;
    _player = input.GetPlayer(playerId);
    if (!_player) return;
    _joystickFound = _player->JoystickCount() > 0;
    _player->LoadMaps(static_cast<int>(JoystickManager::JoystickMode::Story), 0);
}

// Songs are told apart by the order of the AudioSource components on this object; an index with no
// component gives null.
AudioSource* CreditsController::Song(std::size_t index) const {
    std::vector<AudioSource*> sources = GetObject().GetComponents<AudioSource>();
    return index < sources.size() ? sources[index] : nullptr;
}

void CreditsController::Leave(float speed) {
    // The first caller's fade speed wins, and later requests do nothing.
    if (_leaving) return;
    _leaving = true;
    SceneFade::FadeToScene(GetEngine(), "MainMenu", Color::Black(), speed);
}

}  // namespace game
