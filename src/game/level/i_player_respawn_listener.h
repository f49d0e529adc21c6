#pragma once

namespace game {

class CheckPoint;
class CharacterBehavior;

// What resets itself when a player respawns at the checkpoint it belongs to.
class IPlayerRespawnListener {
public:
    virtual ~IPlayerRespawnListener() = default;
    virtual void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) = 0;
};

}  // namespace game
