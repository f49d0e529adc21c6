/*
 * Runs a level from start to exit. Awake publishes the instance and takes the player from
 * GameManager, Start notes the points and the clock and hands respawn listeners to checkpoints,
 * and later calls leave for another scene. There are two ways out: GotoLevel fades the HUD and
 * loads after a wait, while RestartLevel and EndStory set LoadSaved and go through SceneFade.
 * Death ends in GotoLevel too, after a pause and with the points from Start put back.
 */
#include "game/level/level_manager.h"

#include "platform/services/app.h"
#include "platform/services/browser.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/check_point.h"
#include "game/level/i_player_respawn_listener.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "platform/ui/scene_fade.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

CharacterBehavior* LevelManager::Player() const { return _player.Get(); }
void LevelManager::SetPlayer(CharacterBehavior* player) { _player = player; }
CameraController* LevelManager::Camera() const { return _cameraController.Get(); }
double LevelManager::RunningTime() const { return GetTime().UtcNow() - _started; }

void LevelManager::Awake() {
    _instance = this;
    GetTime().SetTargetFrameRate(60);
    App::Of(GetEngine()).SetCursorVisible(ShowCursor);
    _player = GameManager::Instance(GetEngine()).Player;
    if (!_player) GetLog().Info("Warning: No player!");
}

void LevelManager::Start() {
    Engine& engine = GetEngine();
    _savedPoints = GameManager::Instance(engine).Points();
    if (!grid) grid = engine.FindObjectOfType<PickerTileMap>();

    std::vector<CheckPoint*> found = engine.FindObjectsOfType<CheckPoint>();
    std::stable_sort(found.begin(), found.end(), [](CheckPoint* a, CheckPoint* b) {
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    _checkpoints.assign(found.begin(), found.end());
    _currentCheckPointIndex = _checkpoints.empty() ? -1 : 0;
    _started = GetTime().UtcNow();
    _cameraController = engine.FindObjectOfType<CameraController>();

    for (IPlayerRespawnListener* listener : engine.FindObjectsOfType<IPlayerRespawnListener>()) {
        auto* component = dynamic_cast<Component*>(listener);
        if (!component) continue;
        const float x = component->GetTransform().Position().x;
        CheckPoint* owner = nullptr;
        // Finds the last checkpoint at or left of the listener; stopping early relies on the sort
        // above. With checkpoints at x 0, 10 and 20, a listener at 15 goes to the one at 10, and
        // one at -5 gets none.
        for (CheckPoint* c : found) {
            if (c->GetTransform().Position().x > x) break;
            owner = c;
        }
        if (owner) owner->AssignObjectToCheckPoint(*listener);
    }
}

void LevelManager::GotoLevel(const std::string& levelName) {
    if (GUIManager* hud = GUIManager::Instance(GetEngine())) hud->FaderOn(true, OutroFadeDuration);
    StartRoutine(GotoLevelCo(levelName));
}

// The name is taken by value because the coroutine can outlive the caller's string, such as the
// temporary built in KillPlayerCo.
Routine LevelManager::GotoLevelCo(std::string levelName) {
    if (CharacterBehavior* player = _player.Get()) player->Disable();
    // At time scale 0, as in a pause, the load follows without the wait.
    if (GetTime().TimeScale() > 0) co_await Wait(OutroFadeDuration);
    GameManager::Instance(GetEngine()).UnPause();
    GetEngine().LoadScene(levelName.empty() ? "StartScreen" : levelName);
}

void LevelManager::KillPlayer() {
    // A second call (the fall and the death routine may both call) would restart twice.
    if (_killing) return;
    _killing = true;
    StartRoutine(KillPlayerCo());
}

Routine LevelManager::KillPlayerCo() {
    if (CharacterBehavior* player = _player.Get()) player->Kill();
    if (CameraController* camera = _cameraController.Get()) camera->FollowsPlayer = false;
    co_await Wait(2);
    // Fetched again, as the camera may have gone during the two seconds.
    if (CameraController* camera = _cameraController.Get()) camera->FollowsPlayer = true;
    _started = GetTime().UtcNow();
    GameManager::Instance(GetEngine()).SetPoints(_savedPoints);
    GotoLevel("World" + std::to_string(GlobalVariables::WorldIndex));
}

void LevelManager::RestartLevel() {
    GameManager::Instance(GetEngine()).UnPause();
    GlobalVariables::LoadSaved = true;
    SceneFade::FadeToScene(GetEngine(), "World" + std::to_string(GlobalVariables::WorldIndex), Color::Black(), 1);
}

void LevelManager::EndStory() {
    GameManager::Instance(GetEngine()).UnPause();
    GlobalVariables::LoadSaved = true;
    SceneFade::FadeToScene(GetEngine(), "EndStory", Color::Black(), 1);
}

void LevelManager::BackToMain() { GotoLevel("MainMenu"); }

void LevelManager::OpenCampaignPage() {
    const auto& extra = GetEngine().Config().extra;
    // A setting that exists but is empty still replaces CampaignPageUrl, so nothing is opened and
    // the log line is written.
    auto it = extra.find("campaign_url");
    std::string url = it != extra.end() ? it->second : CampaignPageUrl;
    if (url.empty() || !OpenUrl(GetEngine(), url)) GetLog().Info("The campaign page could not be opened");
}
void LevelManager::GoToCredits() { GotoLevel("EndCredits"); }
void LevelManager::GoToDemo() { GotoLevel("DemoEnd"); }

void LevelManager::SetWorldIndex() {
    // Integer division puts seven levels in a world: saved indices 1 to 7 give world 1, 8 gives
    // world 2, and 0 or -1 also give 1.
    GlobalVariables::WorldIndex = (GlobalVariables::SavedLevelIndex - 1) / 7 + 1;
    GetLog().Info("Set world number to " + std::to_string(GlobalVariables::WorldIndex));
}

}  // namespace game
