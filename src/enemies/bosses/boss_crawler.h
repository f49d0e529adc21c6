#pragma once
// The crawler boss of the crystal caves: it crawls in straight lines along the walls and the
// ceiling of its arena. It comes down the right wall and fires bursts across the floor until
// hurt, climbs back, jumps to the left wall and does the same firing the other way, then
// climbs onto the ceiling, where it patrols and sweeps a laser down over the middle of the
// arena. It opens the arena's wall blocks ahead of it and closes those behind it as it goes.
// Its transform is moved in world axes every physics step; it has no physics controller.
#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class CameraController;
class Health;

class BossCrawler : public Boss {
public:
    enum class StageEnum {
        LeftDescend = 0,
        LeftFire = 1,  // fires toward -x
        LeftAscend = 2,
        RightDescend = 3,
        RightFire = 4,  // fires toward +x
        RightAscend = 5,
        OnCeiling = 6
    };

    // The arena's fixed places, matched by its level layout.
    static constexpr platform::Vec3 CameraPoint{-14, -24, 10};
    static constexpr platform::Vec2 WallJump{-16, -4};
    static constexpr platform::Vec2 CeilingPoint{6, -20};
    static constexpr float LaserFrom = -21, LaserTo = -7;
    static constexpr float LaserPrep = 1, LaserWarmUp = 0.417f;

    std::string Projectile;  // the cannon shot's template
    SoundClip AimFx, ShootFx, LaserFx, StartFx, StopFx, MoveFx;
    float Speed = 3;
    float CannonFireRate = 0.333f;

    platform::Ref<platform::AudioSource> _laserFX;
    platform::Ref<platform::AudioSource> _loopSound;
    bool firing = false;
    int fireCount = 0;
    platform::Ref<CameraController> sceneCamera;
    platform::RoutineHandle fireRoutine;
    bool wasDead = false;
    bool alreadyThawed = false;
    platform::Vec3 orgPosition{}, orgScale{1, 1, 1};
    float orgRotation = 0;

    BossCrawler() { OpenDistance = 400; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    virtual void CheckForWalls();
    virtual platform::Routine TurnAround(float delay);
    virtual platform::Routine PrepLasers(float duration);
    virtual platform::Routine FireLasers(float duration, platform::Vec2 dir);
    virtual platform::Routine StopLasers(float delay);
    virtual platform::Routine FireCannon(float duration);
    virtual platform::Routine StopShoot(float delay);
    virtual platform::Routine ChangeState(float delay);
    virtual platform::Routine Aim(float delay);
    virtual platform::Routine Shoot(float delay);
    virtual platform::Routine StartLoopSound(float duration);
    virtual platform::Routine ThawCharacter();

    void SetStagePosition();
    void ChangeWallCheck();
    void ChangeWalls(bool activate, platform::Vec3 dir, platform::Vec3 perp, platform::Color color);

    StageEnum Stage() const { return _state; }
    platform::Vec2 Direction() const { return _direction; }
    bool Started() const { return _started; }
    bool LaserFiring() const { return _laserFiring; }
    // From the first frame its health is gone: everything it started is over.
    bool IsDying() const { return _dying; }
    // The laser's beam, its two hit boxes and its splash are on.
    bool LaserOn() const;

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Animator> _clawAnimator;
    platform::Ref<platform::SpriteRenderer> _sprite;
    platform::Ref<platform::SpriteRenderer> _laser;
    platform::Ref<platform::BoxCollider2D> _laserLeft, _laserRight;
    platform::Ref<platform::SpriteRenderer> _splash;
    platform::Ref<Health> _health;
    bool _started = false;
    bool _wasHurt = false;
    bool _laserFiring = false;
    bool _onWall = false;
    bool _firingCannon = false;
    bool _dying = false;
    StageEnum _state = StageEnum::LeftDescend;
    platform::Vec2 _direction{};

    void FindParts();
    void StageStep();
    void CeilingStep();
    // The first frame without health: halt, lasers off, loops quiet, no theft to come.
    void StopEverything();
    void ShowLasers(bool on);
    void SetThreshold(int threshold);
    bool Flag(const char* name) const;
    void SetFlag(const char* name, bool value);
    void Play(const SoundClip& clip);
    void StopSource(platform::Ref<platform::AudioSource>& source);
};

}  // namespace game
