#pragma once
// The drone: drops into its arena, hovers, then patrols in the air from wall to wall firing
// down through the turret it carries. It can be hurt only while it flies level, and answers
// each hurt with a ramming run: forward and down at speed, immune, then a climb back to its
// patrol height. Its death stops it in place with its gun off; 4 s later the arena opens.
#include <cstdint>

#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class SpriteTrail;
}  // namespace platform

namespace game {

class AIReact;
class CameraController;
class Health;
class Turret;

class BossDrone : public Boss {
public:
    static constexpr platform::Vec3 CameraPoint{-3, -5, 0};
    static constexpr float PatrolSpeed = 6, RamSpeed = 12;
    static constexpr float WallReach = 2, RamWallReach = 4;
    static constexpr float SensorRadius = 8;  // the turret's reach once the fight is on
    static constexpr float DeathDelay = 4;

    std::uint32_t maskLayer = 0;  // what counts as a wall for the turn ray
    platform::Vec2 speed{0, 0};
    platform::Ref<CameraController> sceneCamera;

    BossDrone() { OpenDistance = 400; }

    void Start() override;
    virtual platform::Routine Drop(float duration);
    virtual platform::Routine StopDrop(float duration);
    void FixedUpdate() override;
    virtual platform::Routine StartAttack(float duration);
    virtual platform::Routine StopAtack(float duration);
    virtual platform::Routine Dead(float duration);
    void Update() override;

    void DropIn();
    bool CheckForWalls();

    bool Started() const { return _started; }
    bool Ramming() const { return _ramming; }
    bool IsDying() const { return _wasDead; }
    bool Patrolling() const { return _canFlip; }

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<Health> _health;
    platform::Ref<AIReact> _react;
    platform::Ref<Turret> _turret;
    platform::Ref<platform::SpriteTrail> _trail;
    bool _started = false;
    bool _wasHurt = false;
    bool _wasDead = false;
    bool _canFlip = false;
    bool _ramming = false;
    // What it started and its death must stop.
    platform::RoutineHandle _drop, _attack, _stopAttack, _stopDrop;

    bool Flag(const char* name) const;
    void SetFlag(const char* name, bool value);
    // Dying, whether or not this frame's handler has seen it yet: its routines then do nothing.
    bool Dying() const { return _wasDead || Flag("Dying"); }
    void Die();
    void SetTrail(bool on);
    void SetArmed(bool armed);
};

}  // namespace game
