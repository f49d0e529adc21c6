#pragma once
// What the squid and the eel share: they hunt a swimming player one inside a band of depth
// by shifting their own position, open their fight with the same timeline (the camera locked
// on the arena, walls closed, gems taken, players thawed) and open the arena when they die.
#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;
class CameraController;
class Health;

class UnderwaterBoss : public Boss {
public:
    static constexpr platform::Vec3 LockPoint{17, -7, -10};  // the arena's middle, where the camera holds
    static constexpr float BandTop = -1.5f;                  // it never rises above this by itself

    float TrackSpeed = 6;   // units per second on each axis
    float EvadeSpeed = 10;  // fleeing speed
    platform::Ref<CameraController> sceneCamera;

    // One step toward player one at speed per axis (away for a negative speed), only while
    // player one swims, never up out of or down out of the band, and never out through the
    // sides of the water it swims in.
    void Swim(float speed);
    platform::Routine StopWaiting(float duration);
    platform::Routine ThawPlayer(float duration);

    float BandFloor() const { return _bandFloor; }
    bool Started() const { return _wasStarted; }
    bool IsDead() const { return _wasDead; }

protected:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<Health> _health;
    platform::Ref<AIReact> _react;
    bool _wasStarted = false;
    bool _wasDead = false;
    bool _wasWaiting = false;
    bool _wasHurt = false;
    bool _ready = false;  // not beaten before, its parts found

    UnderwaterBoss(float bandFloor, bool musicAtLock) : _bandFloor(bandFloor), _musicAtLock(musicAtLock) {}

    // Scene start shared by both: false for a boss beaten before (hidden) or lacking a part.
    bool SetUp();
    // The first step the sensor reacts: the opening starts.
    void CheckOpening();
    // "Dying" seen the first time: regular music, the arena opens; true from then on.
    bool CheckDeath();
    // The opening's end: the chase begins.
    virtual void BeginTracking() = 0;
    // A step of the chase, open to hits: true on the step a hurt shows (the chase then stops
    // for the boss's answer), else it swims after player one.
    bool ChaseUntilHurt();

    bool Flag(const char* name) const;
    void SetFlag(const char* name, bool value);
    void SetThreshold(int threshold);
    // A template's object at the boss, under its parent; null (and a warning) when missing.
    platform::Object* SpawnHere(const std::string& path, platform::Vec3 offset = {});

private:
    float _bandFloor;
    bool _musicAtLock;  // the squid's music starts with the camera lock, the eel's with the walls
    // The sides of the water around it, found the first time it swims; none: no side limit.
    bool _waterLooked = false;
    bool _inWater = false;
    float _waterLeft = 0, _waterRight = 0;

    void FindWater();
    // A sideways step cut short where the boss's box would leave the water.
    float KeepInWater(float x, float stepX) const;
};

}  // namespace game
