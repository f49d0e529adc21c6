#pragma once
// The flier: it drives its EnemyController sideways and turns when the controller reports a
// wall on the side it flies to.
#include "enemies/ai/start_pose.h"
#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace game {

class EnemyController;

class AISimpleFly : public platform::Component, public IPlayerRespawnListener {
public:
    float Speed = 0;
    bool GoesRightInitially = true;

    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void CheckForWalls();
    virtual void ChangeDirection();

    void Fly() { Speed = _orgSpeed; }
    void Disable() { Speed = _orgSpeed = 0; }
    float OrgSpeed() const { return _orgSpeed; }
    platform::Vec2 Direction() const { return _direction; }

private:
    float _orgSpeed = 0;
    platform::Ref<EnemyController> _controller;
    platform::Vec2 _direction{1, 0};
    StartPose _start;

    void RememberStart();
};

}  // namespace game
