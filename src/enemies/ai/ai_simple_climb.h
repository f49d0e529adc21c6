#pragma once
// The wall climber: it drives its EnemyController up and down a wall and turns at ceilings
// and floors, where the wall ends (with AvoidFalling) and at any trigger, at most every
// quarter second. Direction (0, 1) moves it down.
#include "enemies/ai/start_pose.h"
#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace game {

class EnemyController;

class AISimpleClimb : public platform::Component, public IPlayerRespawnListener {
public:
    float Speed = 0;
    bool GoesRightInitially = true;  // set at creation: up-facing (scale y 1) starts moving down
    bool AvoidFalling = false;
    bool ShouldFlip = true;  // mirrors the object vertically when turning
    bool canChange = true;

    static constexpr float ChangeLockSeconds = 0.25f;

    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void CheckForWalls();
    virtual void CheckForHoles();
    virtual void ChangeDirection();
    virtual platform::Routine EnableChange(float duration);
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void Climb() { Speed = _orgSpeed; }
    void Disable() { Speed = _orgSpeed = 0; }
    float OrgSpeed() const { return _orgSpeed; }
    platform::Vec2 Direction() const { return _direction; }

private:
    float _orgSpeed = 0;
    platform::Ref<EnemyController> _controller;
    platform::Vec2 _direction{0, 1};
    StartPose _start;
    platform::Vec3 _wallProbeOffset{};
    float _wallProbeLength = 1;

    void TakeStartFromScale();
};

}  // namespace game
