/*
 * Turns button presses into scene changes, one at a time. Each action first asks Leaving and does
 * nothing if a change is under way. Named scenes and the main menu go through the scene's level
 * manager, while a restart reloads the scene directly. GoToLevel also writes the static
 * GlobalVariables before it asks for the scene, as the scene name carries only the world number.
 */
#include "front_end/level_selector.h"

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/level_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/services/app.h"
#include "platform/ui/scene_fade.h"

namespace game {

using namespace platform;

bool LevelSelector::Leaving(Engine& engine) {
    if (SceneFade::IsFading(engine) || engine.IsSceneLoadPending()) return true;
    // The latch of any one button blocks them all, even while neither a fade nor a pending load is
    // reported.
    for (LevelSelector* button : engine.FindObjectsOfType<LevelSelector>())
        if (button->_leaving) return true;
    return false;
}

LevelManager& LevelSelector::SceneLevelManager() {
    // The static instance may belong to another engine or be about to be destroyed, so it is used
    // only after both checks. Otherwise the scene is searched, and a manager is created as the
    // last resort.
    LevelManager* manager = LevelManager::Instance();
    if (manager && &manager->GetEngine() == &GetEngine() && !manager->GetObject().IsPendingDestroy()) return *manager;
    if (LevelManager* found = GetEngine().FindObjectOfType<LevelManager>()) return *found;
    return GetEngine().CreateObject("LevelManager").AddComponent<LevelManager>();
}

void LevelSelector::GoToLevelByName(const std::string& name) {
    if (Leaving(GetEngine())) return;  // one scene change at a time
    // Tested before the latch is set: nothing here clears _leaving again, so a missing scene would
    // otherwise block every button.
    if (!GetEngine().HasScene(name)) {
        GetLog().Info("Scene " + name + " does not exist yet; staying here");
        return;
    }
    _leaving = true;
    SceneLevelManager().GotoLevel(name);
}

void LevelSelector::GoToLevel() {
    // A scene loaded by name leaves the global level state as it is.
    if (!NameOverride.empty()) {
        GetLog().Info("Loading level: " + NameOverride);
        GoToLevelByName(NameOverride);
        return;
    }
    // GoToLevelByName asks this again, but the globals below must not change while another scene
    // change is running.
    if (Leaving(GetEngine())) return;
    GlobalVariables::LoadSaved = false;
    GlobalVariables::SavedLevelIndex = -1;
    GlobalVariables::WorldIndex = WorldNumber;
    GlobalVariables::LevelIndex = LevelIndex;
    // A fresh level, entered from its start: no forced (bonus) layout left from before.
    GlobalVariables::ForceLevelNumber = -1;
    GlobalVariables::IsBonus = false;
    GlobalVariables::direction = DirectionEnum::Forwards;
    // Outside a run no slot is played: the level writes no save files.
    if (!GetEngine().FindObjectOfType<PickerTileMap>()) GlobalVariables::SaveSlot = -1;
    GoToLevelByName("World" + std::to_string(WorldNumber));
}

void LevelSelector::RestartLevel() {
    // No latch is set here; a repeated press is held back by what Leaving reports.
    if (Leaving(GetEngine())) return;
    GameManager::Instance(GetEngine()).UnPause();
    GetEngine().ReloadScene();
}

void LevelSelector::BackToMainMenu() {
    if (Leaving(GetEngine())) return;
    _leaving = true;
    SceneLevelManager().BackToMain();
}

void LevelSelectorGUI::Start() {
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->SetHUDActive(false);
    App::Of(GetEngine()).SetCursorVisible(true);
}

void Arrow::Start() { _animator = GetComponent<Animator>(); }

void Arrow::animEnd() {
    // Click is only ever cleared here; setting it is left to others.
    if (Animator* animator = _animator.Get()) animator->SetBool("Click", false);
}

}  // namespace game
