#pragma once
// The player character (placeholder: only what levels, doors and checkpoints call).
#include "platform/core/engine.h"
#include "player/character_behavior_parameters.h"
#include "player/character_behavior_state.h"

namespace game {

class CharacterBehavior : public platform::Component {
public:
    enum class PlayerRole { PlayerOne = 0, PlayerTwo = 1 };

    PlayerRole PlayerNum = PlayerRole::PlayerOne;
    int Health = 0;
    CharacterBehaviorState BehaviorState;
    CharacterBehaviorParameters DefaultBehaviorParameters;

    float HorizontalMove() const { return _horizontalMove; }
    virtual void SetHorizontalMove(float value) { _horizontalMove = value; }
    virtual void Kill();
    virtual void Disable();
    virtual void RespawnAt(platform::Transform& spawnPoint, bool flip);
    virtual void Enter() {}
    virtual void Exit();

private:
    float _horizontalMove = 0;
    platform::Routine DisableLater(float delay);
};

}  // namespace game
