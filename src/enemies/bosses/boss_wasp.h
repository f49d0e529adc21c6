#pragma once
// The wasp: sweeps to and fro along a parabola over its arena and, hurt at the end of a
// sweep, drops to its firing height and shoots; hurt again, it goes back up and sweeps
// anew. When it dies it brings in the king. Only the wasp placed in the scene opens the
// fight: cinema bars, speech, boss music, walls and the theft of the gems.
#include <string>

#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class AIReact;
class AISayThings;
class AIShootOnSight;
class CameraController;
class Health;

class BossWasp : public Boss {
public:
    enum class Stage { Wait = 0, ParabolaSweep = 1, Shoot = 2, BackToSweep = 3, WaitToSweep = 4, SineSweep = 5,
                       Spray = 6, Dead = 7 };
    enum class SweepPhase { NoSweep = 0, SweepRightToLeft = 1, SweepLeftToRight = 2 };

    static constexpr platform::Vec3 CameraPoint{-5, 22, 0};
    static constexpr float RestY = 21;  // the height it sweeps from and rests at when dead
    static constexpr float Arrived = 0.25f;

    float FlutterSpeed = 4;
    bool StartBars = true;  // this wasp opens the fight
    std::string King;       // spawned when the wasp dies
    platform::Ref<platform::Object> Left, Right, Center;
    int Number = 0;  // the leg; also the animator layer of its look
    platform::Ref<CameraController> sceneCamera;
    bool FightOver = false;
    platform::Vec3 left{-15, 27, 8}, middle{-5, 20, 8}, right{5, 27, 8};
    float top = 0;
    float d = 0;
    bool inFiringPos = false;
    float stopY = 0;

    void Start() override;
    void FixedUpdate() override;

    virtual platform::Routine StartSineSweep(float delay);
    virtual platform::Routine StartShooting();
    platform::Routine StartFight(float delay);

    // One step toward target at the flutter speed (half of it up and down); zero on arrival.
    platform::Vec2 Move(platform::Vec3 target);
    // y = 20 + 0.035 (x - camera x)^2.
    float SweepCurve(float x) const;

    Stage CurrentStage() const { return _stage; }
    SweepPhase CurrentPhase() const { return _phase; }

private:
    platform::Ref<AIReact> _react;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<Health> _health;
    platform::Ref<AIShootOnSight> _shoot;
    platform::Ref<AISayThings> _sayThings;
    Stage _stage = Stage::Wait;
    SweepPhase _phase = SweepPhase::NoSweep;
    bool _hurt = false;
    bool _wasHurt = false;
    bool _wasReacting = false;
    bool _wasDead = false;
    bool _hasSucked = false;

    void Opening();
    void Sweep();
    void Shoot();
    void ResetSweep(float delay);
    void BringInKing();
    void PhaseBySide();
    bool HealthGone() const;
    bool ShooterOn() const;
    void SetShooter(bool on);
};

}  // namespace game
