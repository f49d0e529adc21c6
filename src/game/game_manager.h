#pragma once
// The per-scene owner of the run's score while a level is played: gems (Points, bounded by
// player one's gem capacity) and special gems. It also owns the time scale and the pause,
// freezes and thaws the players, and beams player two in and out.
#include "game/run/persistent_humble_singleton.h"
#include "player/character_behavior.h"

namespace game {

class PickerTileMap;

class GameManager : public PersistentHumbleSingleton<GameManager> {
public:
    bool CanMove = false;  // player input is accepted
    platform::Ref<CharacterBehavior> Player;
    platform::Ref<CharacterBehavior> PlayerTwo;
    platform::Ref<PickerTileMap> Grid;  // the scene's level builder
    platform::RoutineHandle AddRoutine;  // the running gem count, or none

    int Points() const { return _points; }
    int SpecialPoints() const { return _specialPoints; }
    bool Paused() const { return _paused; }
    // Points as a fraction of player one's gem capacity.
    float PointPercentage() const;
    // Where the running gem count has got to; Points when none runs.
    int CountedPoints() const { return IsRoutineRunning(AddRoutine) ? _counter : _points; }

    virtual void Reset();
    virtual void AddSpecialPoints(int pointsToAdd);
    virtual platform::Routine AddSpecialPoint(float delay, bool shouldFlicker);
    // Adds at once and counts the gauge up; a gain during a count is instant.
    virtual void AddPoints(int pointsToAdd);
    virtual void AddPointsInstant(int pointsToAdd);
    virtual platform::Routine AddPoint(int points);
    // Stores what it is given, unclamped.
    virtual void SetPoints(int points);
    virtual void SetSpecialPoints(int points);
    // Remembers one time scale only: a second call overwrites it.
    virtual void SetTimeScale(float newTimeScale);
    virtual void ResetTimeScale();
    // A toggle on the engine time scale: paused while it is 0.
    virtual void Pause();
    virtual void UnPause();
    virtual void FreezeCharacter();
    // Thaws player one only; player two is left as it is.
    virtual void ThawCharacter();

    platform::Routine BeamIn(float delay);
    platform::Routine BeamOut(float delay, bool autoBeamIn);

private:
    int _points = 0;
    int _specialPoints = 0;
    int _counter = 0;
    bool _paused = false;
    float _savedTimeScale = 1;

    int MaxGems() const;
    int MaxSpecialGems() const;
    int ClampPoints(int points) const;
    void PlayBeamEffect(platform::Vec3 position);
};

}  // namespace game
