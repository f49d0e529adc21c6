/*
 * Gives machines their default operations and the camera moves that show them to the player. Open,
 * Close and InstantOpen merely wait here, leaving the real switching to derived classes. Freeze
 * and Thaw each wait, then look up the camera controller, and log and finish early if there is
 * none.
 */
#include "level_objects/power/switchable.h"

#include "game/game_manager.h"
#include "player/camera_controller.h"

namespace game {

using platform::Routine;
using platform::Wait;

void Switchable::Awake() { FindCamera(); }

// A second try, for a camera that could not be found during Awake.
void Switchable::Start() { FindCamera(); }

// Returns the cached controller while it exists and otherwise searches by tag, so the result can
// still be null.
CameraController* Switchable::FindCamera() {
    if (CameraController* controller = cam.Get()) return controller;
    if (platform::Object* camera = GetEngine().FindWithTag("MainCamera"))
        cam = camera->GetComponent<CameraController>();
    return cam.Get();
}

Routine Switchable::Open(float duration) { co_await Wait(duration); }

Routine Switchable::Close(float duration) { co_await Wait(duration); }

Routine Switchable::InstantOpen(float duration) { co_await Wait(duration); }

Routine Switchable::Freeze(float duration, platform::Vec3 position) {
    co_await Wait(duration);
    // Looked up after the wait, since a controller found earlier may be gone by now.
    CameraController* camera = FindCamera();
    if (!camera) {
        GetLog().Info("No camera controller on MainCamera: " + GetObject().Name() + " is not shown");
        co_return;
    }
    camera->FreezeAt(position, false);
    GetLog().Info("Camera pans to " + GetObject().Name());
}

Routine Switchable::Thaw(float duration) {
    co_await Wait(duration);
    CameraController* camera = FindCamera();
    if (!camera) {
        GetLog().Info("No camera controller on MainCamera: the camera is not sent back to the player");
        co_return;
    }
    // Without player one there is nobody to follow: the camera stays where it is.
    GameManager* manager = GameManager::Current(GetEngine());
    if (!manager) manager = GetEngine().FindObjectOfType<GameManager>();
    CharacterBehavior* player = manager ? manager->Player.Get() : nullptr;
    if (!player) co_return;
    // Freeze pointed the camera elsewhere, so the target is set again before following is switched
    // back on.
    camera->SetTarget(&player->GetObject());
    camera->FollowsPlayer = true;
    GetLog().Info("Camera back to player one from " + GetObject().Name());
}

}  // namespace game
