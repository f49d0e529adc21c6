#pragma once
// The surface crawler: a moment after it is created it looks for the surface next to it
// (floor, then ceiling, then a wall on its left, then on its right), turns to stand on it and
// crawls along it, turning at obstacles, optionally where the surface ends and at random.
// It drives its EnemyController along the surface's axis; a rotation set from outside (a
// falling trap's) switches the axis in the next frame.
#include <cstdint>

#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace platform {
class BoxCollider2D;
}

namespace game {

class EnemyController;

class AIOmniWalk : public platform::Component, public IPlayerRespawnListener {
public:
    float Speed = 0;
    bool GoesRightInitially = true;  // the surface's own right, else its left
    bool AvoidFalling = false;
    bool RandomMovement = false;
    bool ShouldFlip = true;  // mirrors the object (scale x) when turning
    std::uint32_t wallMask = 0;
    // Attachment shifts: x ceiling, y wall on the right, z floor, w wall on the left.
    struct Vec4 {
        float x = 0, y = 0, z = 0, w = 0;
    } Offsets;
    float LookDistance = 0;  // 0: the probe length, taken when it attaches
    bool canUpdate = false;  // attached
    float initDelay = 0.025f;
    bool shouldInit = true;

    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;
    void Awake() override;
    virtual platform::Routine Init(float duration);
    void Update() override;
    virtual void CheckForWalls();
    virtual void CheckForHoles();
    virtual void ChangeDirection();
    virtual platform::Routine ResetRandom(float duration);

    void Walk() { Speed = _speed; }
    // No move this step; the next frame drives again from Speed.
    void Stop();
    float OrgSpeed() const { return _speed; }
    platform::Vec2 Direction() const { return _direction; }
    float Rotation() const { return _rotation; }
    float ProbeLength() const { return _height; }

private:
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::BoxCollider2D> _box;
    platform::Vec2 _direction{1, 0};
    platform::Vec3 _startPosition{};
    platform::Vec2 _initialDirection{1, 0};
    platform::Vec3 _initialScale{1, 1, 1};
    float _rotation = 0;  // whole degrees about the depth axis
    float _height = 0;    // probe length
    float _speed = 0;
    bool _canRandom = true;
    platform::RoutineHandle _attaching;
    float orgGravityScale = 1;

    // The rotation as a turn of a vector (our quarter turns are exact).
    platform::Vec2 Turn(platform::Vec2 v) const;
    bool OnFloorOrCeiling() const { return _rotation == 0 || _rotation == 180; }
    void AttachToFloor();
    void AttachToCeiling();
    void AttachToWall(bool left);
};

}  // namespace game
