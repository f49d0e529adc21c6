#pragma once
// The actions behind scene buttons: go to a level (or a scene by name), restart the current
// scene, or go back to the main menu. LevelSelectorGUI readies a menu-like scene; Arrow
// ends a menu arrow's click animation.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace game {

class LevelSelector : public platform::Component {
public:
    int WorldNumber = 1;
    int LevelIndex = 0;
    std::string NameOverride;  // when set, the scene to load by name

    virtual void GoToLevelByName(const std::string& name);
    virtual void GoToLevel();
    virtual void RestartLevel();
    void BackToMainMenu();

    // A scene change asked for by a button of this scene is under way.
    static bool Leaving(platform::Engine& engine);

private:
    // The scene's level manager, made when the scene has none.
    class LevelManager& SceneLevelManager();
    bool _leaving = false;
};

class LevelSelectorGUI : public platform::Component {
public:
    void Start() override;
};

class Arrow : public platform::Component {
public:
    void Start() override;
    void animEnd();

private:
    platform::Ref<platform::Animator> _animator;
};

}  // namespace game
