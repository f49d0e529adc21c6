#pragma once
// The king: leaps up, falls into the arena, fires its bazooka, raises a shield once hurt and
// answers six deflected hits first with a ground beam, then (first leg) by dashing off and
// bringing in a new wasp, or (second leg) by dying. It never walks: its walker only turns it.
#include <string>

#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class SpriteRenderer;
class SpriteTrail;
}  // namespace platform

namespace game {

class AIShootOnSight;
class AISimpleWalk;
class EnemyController;
class Health;

class BossKing : public Boss {
public:
    enum class Stage { Jump = 0, Fall = 1, Bazooka = 2, Shield = 3, Beam = 4, Dash = 5, Dead = 6 };

    static constexpr int BeamDamage = 4;
    static constexpr float BeamLength = 64;
    static constexpr int DeflectionsBeforeAnswer = 6;
    static constexpr float HoverRadius = 800;
    static constexpr float SpikeRadius = 64;
    static constexpr float SpikeWaveSpeed = 24;  // units per second, outward from the king
    static constexpr platform::Vec3 WaspEntry{1, 34, 8};

    SoundClip BeamSound, DashSound, LandSound, DeadSound;
    platform::Ref<platform::Object> Beam, Beam2, BeamEnd;  // start, stretched middle, end
    std::string Wasp;             // the wasp a first-leg king brings in
    std::string DischargeEffect;  // spawned when a second-leg king dies
    int Number = 0;               // the leg: 0 first
    int ShieldAttackCount = 0;    // 1 once the beam was used

    void Start() override;
    void FixedUpdate() override;

    platform::Routine StartFight(float delay);
    platform::Routine Hover(float delay);
    platform::Routine StartBeam(float delay);
    platform::Routine StopBeam(float delay);
    platform::Routine SwapInWasp(float delay);

    Stage CurrentStage() const { return _stage; }
    // Dying, by the script or by ordinary damage.
    bool IsDead() const;

private:
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<Health> _health;
    platform::Ref<AISimpleWalk> _walk;
    platform::Ref<AIShootOnSight> _ai;
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<platform::SpriteTrail> _trail;
    bool _wasDead = false;
    bool _musicRestored = false;
    Stage _stage = Stage::Jump;

    void Landed();
    void ShieldRule();
    void PopEnergySpikes();
    void DieScripted();
    void SetShooter(bool on);
    void SetThreshold(int threshold);
    void SetTrail(bool on);
    void Play(const SoundClip& clip);
    float Facing() const;  // -1 faces left, +1 right
};

}  // namespace game
