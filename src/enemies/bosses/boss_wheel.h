#pragma once
// The wheel: hangs above its arena until the player is sensed, drops 2.75 s later to the
// floor at y = -9, says its two lines and, 5.5 s after landing, rolls from wall to wall on
// its big wheel, twice as fast while the player is ahead of it. A hurt makes it hard to hurt
// again for 0.5 s. Its death bursts the wheel into its pixels and opens the arena 1 s later.
#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;
class AISayThings;
class AISimpleWalk;
class CameraController;
class EnemyController;
class Flickers;
class Health;

class BossWheel : public Boss {
public:
    static constexpr float LandY = -9;
    static constexpr float HurtLock = 0.5f;
    static constexpr int LockedHurtDamage = 100, OpenHurtDamage = 5;
    static constexpr float DeathDelay = 1;  // from "Dying" to the arena opening
    static constexpr platform::Vec3 LandShake{0.7f, 0.75f, 1.5f};
    static constexpr platform::Vec3 TurnShake{0.35f, 0.5f, 1};
    static constexpr platform::Vec3 DeadShake{0.5f, 0.75f, 1};

    platform::Ref<platform::Object> WheelObject;
    int WheelSpeed = 1;  // degrees per second at normal speed
    SoundClip SlamSound, RevSound, LandSfx;
    float FallSpeed = 9;

    platform::Ref<AISayThings> sayThings;
    float oldDir = 1;
    bool dead = false, landed = false, attacking = false, started = false, wasHurt = false, wasDead = false,
         canFall = false;
    platform::Ref<CameraController> sceneCamera;
    float oldGravity = 0;
    float OrgSpeed = 0;

    void Start() override;
    void Update() override;

    virtual platform::Routine DropIn(float duration);
    virtual platform::Routine Drop(float duration);
    virtual platform::Routine Dead(float duration);
    void Fall();
    void Attack();
    platform::Routine CanTakeDamage();
    platform::Routine Bootup();

private:
    platform::Ref<platform::SpriteRenderer> _wheel;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<AISimpleWalk> _aiWalk;
    platform::Ref<Health> _health;
    platform::Ref<Flickers> _flicker;
    platform::Ref<AIReact> _react;
    platform::Ref<EnemyController> _controller;

    bool Flag(const char* name) const;
    void SetParts(bool on);
    void Play(const SoundClip& clip);
    void ShakeCamera(platform::Vec3 shake);
    void Land();
    void BurstWheel();
};

}  // namespace game
