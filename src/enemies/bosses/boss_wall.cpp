/*
 * Opens and closes a wall in two steps: Activate and Deactivate change the Activated flag at once,
 * and a routine changes the look after Order seconds. The flag therefore tells where the wall is
 * heading, not what is seen, and it makes a repeated call do nothing.
 */
#include "enemies/bosses/boss_wall.h"

#include "enemies/control/flickers.h"
#include "game/run/level_variables.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"

namespace game {

using namespace platform;

void BossWall::Start() {
    _sprite = GetComponent<SpriteRenderer>();
    _flicker = GetComponent<Flickers>();
    // A wall that begins activated is shown at once, with no delay, sound or shake.
    ShowClosed(Activated);
}

void BossWall::ShowClosed(bool closed) {
    GetObject().SetLayer(closed ? Layers::Platforms : Layers::Foreground);
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetColor({1, 1, 1, closed ? 1.0f : 0.0f});
    GetObject().SetStatic(closed);
}

void BossWall::Activate(bool playSound) {
    if (Activated) return;
    Activated = true;
    // Solid at once, although it shows only after its delay.
    GetObject().SetLayer(Layers::Platforms);
    // Order serves as the delay, so walls with Order 1 and 2 that are activated together appear
    // one second apart.
    StartRoutine(ReallyActivate(Order, playSound));
}

Routine BossWall::ReallyActivate(float duration, bool playSound) {
    co_await Wait(duration);
    if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetColor(Color::White());
    GetObject().SetStatic(true);
    StartFlicker();
    if (playSound && ActivateSfx)
        SoundManager::Instance(GetEngine()).PlaySound(ActivateSfx, GetTransform().Position(), false, 1);
    if (Object* camera = GetEngine().FindWithTag("MainCamera"))
        if (auto* controller = camera->GetComponent<CameraController>()) controller->Shake({0.5f, 0.5f, 1});
}

void BossWall::Deactivate(bool playSound) {
    if (!Activated) return;
    Activated = false;
    StartRoutine(ReallyDeactivate(Order, playSound));
}

Routine BossWall::ReallyDeactivate(float duration, bool playSound) {
    co_await Wait(duration);
    StartFlicker();
    // The wall stays solid and visible while it flickers. Without a Flickers component the wait is
    // 0 and it vanishes straight after its delay.
    co_await Wait(FlickerLength());
    ShowClosed(false);
    if (playSound && DeactivateSfx)
        SoundManager::Instance(GetEngine()).PlaySound(DeactivateSfx, GetTransform().Position(), false, 1);
    // A wall placed in the scene has no entry of its own to record.
    if (SaveIndex >= 0) LevelVariables::blockState.Set(SaveIndex, true, &GetLog());
}

void BossWall::StartFlicker() {
    if (Flickers* flicker = _flicker.Get()) flicker->Flicker();
}

// The wall vanishes as its flicker ends.
float BossWall::FlickerLength() const {
    const Flickers* flicker = _flicker.Get();
    return flicker ? flicker->Duration() : 0;
}

}  // namespace game
