#pragma once
// The temple's beetle: a heavy shooter standing on one of three pillars. It faces player
// one, shoots through its shooter part and answers each of its first three hurts with a
// change of the pillars: they sink and rise, and it jumps from one to another. Its death
// opens the arena and raises every pillar.
#include <vector>

#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
}

namespace game {

class AIShootOnSight;
class BossPillar;
class CameraController;
class EnemyController;

class BossBeetle : public Boss {
public:
    static constexpr float Pillar1X = -13, Pillar2X = -5;
    static constexpr float FindRadius = 400;
    static constexpr float Gravity = -50;
    static constexpr float DeathDelay = 1;         // from "Dying" to the arena opening
    static constexpr float DeathRiseDelay = 2;     // and on to the pillars rising
    static constexpr float SplashLife = 0.583f;

    std::string MouthSplash;  // shown at its mouth when it fires
    platform::Ref<CameraController> sceneCamera;
    int BossStage = 0;  // hurts answered so far
    platform::Ref<BossPillar> pillar1, pillar2, pillar3;
    float speed = 2;  // the pillars' rising speed; they sink at half of it

    BossBeetle() { OpenDistance = 400; }

    void Start() override;
    void Update() override;

    virtual platform::Routine Dead(float duration);
    virtual platform::Routine Flip(float duration);
    virtual platform::Routine RiseUp(float duration, platform::Ref<BossPillar> pillar, float s);
    virtual platform::Routine DropDown(float duration, platform::Ref<BossPillar> pillar, float s);
    virtual platform::Routine Attack(float duration);
    virtual platform::Routine SwitchToPillar(float duration, platform::Ref<BossPillar> pillar);
    virtual platform::Routine FindPillars(float duration);

    bool Started() const { return _started; }
    bool IsDying() const { return _wasDead; }
    bool Answering() const { return _wasHurt; }

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<AIShootOnSight> _shoot;
    platform::Ref<EnemyController> _controller;
    bool _started = false;
    bool _wasHurt = false;
    bool _wasDead = false;
    bool _wasShooting = false;
    // The pillar moves and jumps of the hurt being answered; a death cancels them.
    std::vector<platform::RoutineHandle> _row;

    void AnswerHurt();
    void Row(platform::Routine routine);
    void SplashAtMouth();
    void TurnToPlayerOne();
    void SetShooter(bool on);
    bool Flag(const char* name) const;
    void SetFlag(const char* name, bool value);
    void ShakeCamera(platform::Vec3 shake);
};

}  // namespace game
