#pragma once
// Drives a character like an input device so that it runs, walks or stops after player one,
// slowing down as it gets close, and jumps when it runs into a wall.
#include "platform/core/engine.h"

namespace game {

class BriskController;
class CharacterBehavior;

class AIFollower : public platform::Component {
public:
    float RunDistance = 10;  // x distance beyond which it runs
    float WalkDistance = 5;  // below it the speed falls off with the distance
    float StopDistance = 1;  // below it the character stands
    float JetpackDistance = 0.2f;

    bool AgentFollowsPlayer() const { return _following; }
    void SetAgentFollowsPlayer(bool on) { _following = on; }
    float SpeedFactor() const { return _speed; }
    float FollowDirection() const { return _direction; }

    void Start() override;
    void Update() override;

private:
    platform::Ref<CharacterBehavior> _target;  // player one
    platform::Ref<CharacterBehavior> _playerComponent;
    platform::Ref<BriskController> _controller;
    float _speed = 0;
    float _direction = 0;
    bool _following = false;

    // Player one, looked up again while it is missing (player one spawns a moment
    // after the scene starts, and may be gone again).
    CharacterBehavior* Target();
};

}  // namespace game
