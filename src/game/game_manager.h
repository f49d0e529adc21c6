#pragma once
// Gems, pause and the players of a world scene (placeholder: what levels and doors use).
#include "game/persistent_humble_singleton.h"
#include "player/character_behavior.h"

namespace game {

class PickerTileMap;

class GameManager : public PersistentHumbleSingleton<GameManager> {
public:
    bool CanMove = false;
    platform::Ref<CharacterBehavior> Player;
    platform::Ref<CharacterBehavior> PlayerTwo;
    platform::Ref<PickerTileMap> Grid;

    int Points() const { return _points; }
    int SpecialPoints() const { return _specialPoints; }

    virtual void SetPoints(int points) { _points = points; }
    virtual void SetSpecialPoints(int points) { _specialPoints = points; }
    virtual void UnPause() { GetTime().SetTimeScale(1); }

private:
    int _points = 0;
    int _specialPoints = 0;
};

}  // namespace game
