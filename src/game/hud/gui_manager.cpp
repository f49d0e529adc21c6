#include "game/hud/gui_manager.h"

namespace game {

GUIManager* GUIManager::Instance(platform::Engine& engine) {
    GUIManager* cached = _instance.Get();
    if (cached && &cached->GetEngine() == &engine && !cached->GetObject().IsPendingDestroy()) return cached;
    GUIManager* found = engine.FindObjectOfType<GUIManager>();
    _instance = found;
    return found;
}

void GUIManager::SetMobileControlsActive(bool) {}
void GUIManager::SetPause(bool) {}
platform::Routine GUIManager::FlickerPlayerTwoNotice() {
    co_await platform::Wait(4.25f);
    PlayerTwoFlickerRoutine = {};
}
void GUIManager::RefreshPoints() { DisplayPoints(); }
void GUIManager::RefreshSpecialPoints(bool shouldFlicker) {
    if (Amulet) Amulet->DisplayPoints(shouldFlicker);
}
void GUIManager::DisplayPoints() {}
void GUIManager::SetHealthTwoActive(bool) {}
void GUIManager::FaderOn(bool state, float) { _faderShown = state; }

}  // namespace game
