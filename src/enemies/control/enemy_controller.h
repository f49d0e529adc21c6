#pragma once
// The raycast box controller that moves enemies and most bosses. Each physics step it adds
// gravity to the velocity its driver set, casts rays to the side it moves to, below and
// above, turns the hits into collision flags, shortens the move so the box stops at walls,
// lands on floors and stops under ceilings, and moves its object. It shares its state and
// tuning records with the players' BriskController; a BriskControllerPhysicsVolume2D it
// stands in overrides the tuning.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller_parameters.h"
#include "player/controller/brisk_controller_state.h"

namespace game {

class EnemyController : public platform::Component {
public:
    BriskControllerState State;
    BriskControllerParameters DefaultParameters;
    std::uint32_t PlatformMask = 0;
    bool SnapToFloor = true;
    std::uint32_t MovingPlatformMask = 0;
    // Thin platforms: only the lowest side ray (while grounded) and the rays below see them.
    std::uint32_t EdgeColliderPlatformMask = 0;
    platform::Ref<platform::Object> StandingOn;
    bool UseSpeedForXRays = true;  // else the side rays look the way the sprite faces
    int NumberOfHorizontalRays = 8;  // fewer than 2 count as 2
    int NumberOfVerticalRays = 8;
    float RayOffset = 0.05f;
    bool FreezeY = false;  // hold the box still (both axes) while set

    void Awake() override;
    void Start() override {}
    virtual void AddForce(platform::Vec2 force);
    virtual void AddHorizontalForce(float x);
    virtual void AddVerticalForce(float y);
    virtual void SetForce(platform::Vec2 force);
    virtual void SetHorizontalForce(float x);
    virtual void SetVerticalForce(float y);
    void FixedUpdate() override;
    virtual void CastRaysToTheSides();
    virtual void CastRaysBelow();
    virtual void CastRaysAbove();
    virtual void SetRaysParameters();
    virtual platform::Routine DisableCollisions(float duration);
    virtual void ResetMovingPlatformsGravity() {}
    virtual void CollisionsOn();
    virtual void CollisionsOff();
    virtual void ResetParameters();
    virtual void SlowFall(float factor);
    // Pushes the dynamic bodies met this step along the horizontal force (no rule calls it).
    virtual void OnBriskColliderHit();
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

    // The override record while inside a physics volume, else DefaultParameters.
    BriskControllerParameters& Parameters() { return _overrideParameters ? *_overrideParameters : DefaultParameters; }
    bool HasOverrideParameters() const { return _overrideParameters != nullptr; }
    platform::Vec2 Speed() const { return _speed; }
    platform::Vec2 ExternalForce() const { return _externalForce; }
    // The box the rays of the last step started from (before that step's move).
    platform::Rect RayBoundsRectangle() const { return _rayBoundsRectangle; }

    platform::Vec3 ColliderCenter() const;
    platform::Vec3 ColliderPosition() const;
    platform::Vec3 ColliderSize() const;
    platform::Vec3 BottomPosition() const;

private:
    static constexpr float _largeValue = 500000;
    static constexpr float _smallValue = 0.0001f;
    static constexpr float _obstacleHeightTolerance = 0.05f;
    static constexpr float _slopeAngleTolerance = 0.001f;  // degrees: a 45-degree face stays walkable

    std::span<const platform::RaycastHit2D> CastFan(platform::Vec2 from, platform::Vec2 to, int n,
                                                    platform::Vec2 direction, float distance, std::uint32_t mask,
                                                    std::uint32_t firstMask);
    float SideDirection() const;
    void MoveBy(platform::Vec2 displacement);

    // Points into DefaultParameters (after a reset) or at the record this enemy keeps of the
    // volume it entered, never at another object's data.
    BriskControllerParameters* _overrideParameters = nullptr;
    BriskControllerParameters _volumeParameters;
    platform::Vec2 _speed{};
    float _fallSlowFactor = 0;
    platform::Vec2 _externalForce{};
    platform::Vec2 _newPosition{};
    std::uint32_t _platformMaskSave = 0;
    platform::Rect _rayBoundsRectangle{};
    std::vector<platform::Ref<platform::Collider2D>> _contactList;
    std::vector<platform::Vec2> _fanOrigins;  // the last fan's, kept so that no fan allocates
    std::vector<std::uint32_t> _fanMasks;
    std::vector<platform::RaycastHit2D> _fanHits;
    platform::Ref<platform::BoxCollider2D> _boxCollider;
    platform::PhysicsWorld* _physics = nullptr;  // the engine's service; lives as long as the engine
};

}  // namespace game
