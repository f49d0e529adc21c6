#pragma once
// The spear guard: waits above its arena until the player is sensed, drops in and fights in
// three phases. Phase 1: it walks and stabs, stabs up at a player above it, turns under a
// player jumping over it, and answers each of its first three hurts with a wave of floor
// spikes. Phase 2: at the arena's left side it taunts and takes the player's gems. Phase 3:
// it charges from wall to wall and can be hurt for 3 s after every third wall it hits. Its
// death opens the arena 1 s later.
#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
class SpriteTrail;
}  // namespace platform

namespace game {

class AISayThings;
class AISimpleWalk;
class CameraController;
class EnemyController;
class Health;

class BossGuard : public Boss {
public:
    enum class StageEnum { NotStarted = 0, Phase1 = 1, Phase2 = 2, Phase3 = 3 };

    static constexpr int SpikeCount = 12;
    static constexpr float SpikeLeftX = -15, SpikeStep = 2, SpikeY = -16.5f, SpikeZ = 11;
    static constexpr float Phase2LeftOf = -8;
    static constexpr float DeathDelay = 1;  // from "Dying" to the arena opening

    SoundClip LandSfx, TauntSfx, AttackSfx, ChargeAttackSfx, ChargeErrorSfx;
    std::string LandEffect;  // spawned at each spike wave
    float ChargeSpeed = 12;

    StageEnum phase = StageEnum::Phase1;
    StageEnum oldPhase = StageEnum::NotStarted;
    int hurtCounter = 0;
    int wallCounter = 0;
    bool waitForPhase2 = false;
    bool CanCount = true;
    platform::Vec3 oldOffset{};
    platform::Ref<CameraController> sceneCamera;
    platform::Ref<AISayThings> sayThings;
    platform::RoutineHandle popupRoutine;

    void Start() override;
    void FixedUpdate() override;

    virtual platform::Routine Drop(float delay);
    virtual platform::Routine Taunt(float delay);
    virtual platform::Routine FreezeMiddle(float delay);
    virtual platform::Routine Attack(float delay);
    virtual platform::Routine OverheadAttack(float delay);
    virtual platform::Routine EnableChangeDirection(float delay);
    virtual platform::Routine EnableCanCount();
    virtual platform::Routine ChargeAttack();
    virtual platform::Routine Invulernable(float delay);
    virtual platform::Routine ChargeUp(float delay);
    virtual platform::Routine TurnAround(float delay);
    virtual platform::Routine Dead(float delay);
    virtual platform::Routine PopupSpikes(float delay);
    virtual platform::Routine ResumeWalk(float delay);
    platform::Routine TalkSmack(float duration);
    void DropIn();
    void Landed();
    void Phase1();
    void Phase2();
    void Phase3();

    bool Started() const { return _started; }
    bool HasLanded() const { return _wasStarted; }
    bool IsDying() const { return _wasDead; }

private:
    platform::Ref<AISimpleWalk> _walk;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::BoxCollider2D> _spearCollider, _spearUpCollider;
    platform::Ref<Health> _health;
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<platform::SpriteTrail> _trail;
    bool _started = false;
    bool _wasStarted = false;
    bool _wasHurt = false;
    bool _wasDead = false;
    bool _canChangeDirection = true;

    bool Flag(const char* name) const;
    void SetFlag(const char* name, bool value);
    void SetThreshold(int threshold);
    // Stops for a rule: the flag on, the attack off, no new turn for 0.5 s.
    void Halt(const char* flag);
    bool FacesPlayerOne() const;
    void ShakeCamera();
    void SpawnSpikes();
};

}  // namespace game
