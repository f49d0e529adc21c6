#pragma once
// The ground walker: it drives its EnemyController along the ground and, while it thinks,
// turns at walls and (with AvoidFalling) at ledges, but only with ground under it. It can
// jump on a timer and hurts a breakable thing it lands on. Health and the shooter stop and
// resume it, the level builder mirrors it or makes it stationary, doors turn it around.
#include <cstdint>
#include <string>

#include "enemies/ai/start_pose.h"
#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace platform {
class SpriteRenderer;
}  // namespace platform

namespace game {

class EnemyController;

class AISimpleWalk : public platform::Component, public IPlayerRespawnListener {
public:
    float Speed = 0;
    float SpeedRandomizer = 0;
    bool GoesRightInitially = true;
    float JumpForce = 0;  // above 0: jumps
    float JumpRate = 0;   // seconds before each jump; the landing wait is twice it
    int JumpDamage = 0;
    std::string JumpLandEffect;  // not used by any rule
    bool AvoidFalling = false;
    bool TurnAtWalls = true;
    bool NeedsGroundToChangeDirection = true;
    bool ShouldFlip = true;
    std::uint32_t maskLayer = 0;
    bool AlwaysJumping = false;
    bool Grounded = true;
    float WallOffset = 0;
    bool IsColliding = false;  // a wall was met less than 0.25 s ago

    static constexpr float StartupDelay = 0.25f;

    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;
    void Awake() override;
    void Start() override;
    virtual platform::Routine Jump(float duration);
    virtual platform::Routine Startup();
    virtual platform::Routine ResetColliding(float duration);
    void FixedUpdate() override;
    virtual void CheckForWalls();
    virtual void CheckForHoles();
    virtual void CheckForConveyor();
    virtual void ChangeDirection(const std::string& reason);

    void Disable();
    void Walk();
    // A stationary enemy: stopped, never turning, shooting without stopping.
    void HardDisable();
    // Walks the other way without mirroring the object.
    void FlipDir() { _direction = -_direction; }
    void SetOrgSpeed(float s) { _orgSpeed = s; }
    float OrgSpeed() const { return _orgSpeed; }
    void SetNeedsToThink(bool state) { _needsToThink = state; }
    bool Active() const { return _needsToThink; }
    platform::Vec2 Direction() const { return _direction; }

private:
    float _orgSpeed = 0;
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::BoxCollider2D> _box;
    platform::Ref<platform::SpriteRenderer> _renderer;
    platform::Vec2 _direction{1, 0};
    StartPose _start;
    float _ledgeRayLength = 0.5f;
    float _wallRayLength = 0.5f;
    bool _needsToThink = false;
    bool _started = false;

    void RememberStart();
    platform::RaycastHit2D Ray(platform::Vec2 origin, platform::Vec2 direction, float length) const;
    float DownY() const;
};

}  // namespace game
