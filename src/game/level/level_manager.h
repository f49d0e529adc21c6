#pragma once
// Scene changes and the death of player one in a world scene; hands each respawn
// listener to its checkpoint once the level stands.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class CameraController;
class CharacterBehavior;
class CheckPoint;
class PickerTileMap;

class LevelManager : public platform::Component {
public:
    static LevelManager* Instance() { return _instance.Get(); }

    platform::Ref<CheckPoint> DebugSpawn;  // not read
    float IntroFadeDuration = 1;           // not read
    float OutroFadeDuration = 1;
    platform::Ref<PickerTileMap> grid;
    bool ShowCursor = false;
    // The campaign page; the engine setting "campaign_url" overrides it.
    std::string CampaignPageUrl;

    CharacterBehavior* Player() const;
    void SetPlayer(CharacterBehavior* player);
    CameraController* Camera() const;
    double RunningTime() const;
    const std::vector<platform::Ref<CheckPoint>>& Checkpoints() const { return _checkpoints; }
    bool IsKilling() const { return _killing; }

    void Awake() override;
    void Start() override;
    int StartPriority() const override { return 100; }

    virtual void GotoLevel(const std::string& levelName);
    virtual void KillPlayer();
    void RestartLevel();
    void EndStory();
    void BackToMain();
    // Opens the game's campaign web page (https only) in the system browser.
    void OpenCampaignPage();
    void GoToCredits();
    void GoToDemo();
    void SetWorldIndex();
    void SaveAchievement(const std::string& /*achievement*/) {}

private:
    virtual platform::Routine GotoLevelCo(std::string levelName);
    virtual platform::Routine KillPlayerCo();

    static inline platform::Ref<LevelManager> _instance;
    platform::Ref<CharacterBehavior> _player;
    std::vector<platform::Ref<CheckPoint>> _checkpoints;
    int _currentCheckPointIndex = -1;
    double _started = 0;
    int _savedPoints = 0;
    platform::Ref<CameraController> _cameraController;
    bool _killing = false;
};

}  // namespace game
