#pragma once
// The raycast, kinematic box controller of the player characters (and of the enemies that
// chase on sight). It runs in the physics step (FixedUpdate): gravity into its own velocity,
// a planned displacement, fans of rays to the side it moves to, below and above that correct
// the plan, ground effects, then it moves its object by writing the transform. The object's
// rigid body, if any, is kinematic; only its gravity scale is set (SlowFall).
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller_character.h"
#include "player/controller/brisk_controller_parameters.h"
#include "player/controller/brisk_controller_state.h"

namespace game {

class BriskController : public platform::Component {
public:
    BriskControllerState State;
    BriskControllerParameters DefaultParameters;
    std::uint32_t PlatformMask = 0;
    std::uint32_t MovingPlatformMask = 0;
    std::uint32_t EdgeColliderPlatformMask = 0;  // thin platforms: ignored by side and above rays
    platform::Ref<platform::Object> StandingOn;
    bool ShouldCastRays = true;
    bool UseSpeedForXRays = true;
    int NumberOfHorizontalRays = 8;  // fewer than 2 count as 2
    int NumberOfVerticalRays = 8;
    float RayOffset = 0.05f;
    float dif = 0.25f;  // widening of the ray box to the left

    void Awake() override;
    void Start() override;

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
    virtual void SlowJump(float factor);
    virtual void OnBriskColliderHit() {}
    void OnTriggerEnter2D(platform::Collider2D&) override {}
    void OnTriggerStay2D(platform::Collider2D&) override {}
    void OnTriggerExit2D(platform::Collider2D&) override {}

    void NoFall();
    void NoGravity();
    void ResetGravity();

    // The active record: the override when one is set, else DefaultParameters.
    BriskControllerParameters& Parameters() { return _overrideParameters ? *_overrideParameters : DefaultParameters; }
    const BriskControllerParameters& OriginalParameters() const { return _originalParameters; }
    platform::Vec2 Speed() const { return _speed; }
    platform::Vec2 ExternalForce() const { return _externalForce; }
    platform::Rect RayBoundsRectangle() const { return _rayBoundsRectangle; }

    platform::Vec3 ColliderCenter() const;
    platform::Vec3 ColliderPosition() const;
    platform::Vec3 ColliderSize() const;
    platform::Vec3 BottomPosition() const;

private:
    static constexpr float _largeValue = 500000;
    static constexpr float _smallValue = 0.0001f;
    static constexpr float _obstacleHeightTolerance = 0.1f;
    static constexpr float _slopeAngleTolerance = 0.001f;  // degrees: a 45-degree face stays walkable

    void FindParts();
    void ApplyGravity(float dt);
    void BeginStepState();
    void ClampSpeed();
    float MovementDirection() const;
    void ApplyGroundEffects(platform::Object& ground, float dt);
    void ApplyDashRule();
    float MaxWalkableAngle();
    float WalkableRise();
    platform::RaycastHit2D CastRay(platform::Vec2 origin, platform::Vec2 direction, float distance,
                                   std::uint32_t mask) const;

    BriskControllerParameters* _overrideParameters = nullptr;
    BriskControllerParameters _originalParameters;
    platform::Vec2 _speed{};
    platform::Vec2 _externalForce{};
    platform::Vec2 _newPosition{};
    float _fallSlowFactor = 0;
    float _jumpSlowFactor = 0;
    float _originalGravity = 0;
    bool _freezeY = false;
    bool _noFall = false;
    float _decay = 0;
    float _ledgeLift = 0;   // the side pass's step up in this step, 0 when none
    float _groundLift = 0;  // the below pass's lift of the feet onto the ground, 0 when none
    bool _shiftedX = false; // a push-off from a wall or a slip past a ceiling's corner in this step
    std::uint32_t _platformMaskSave = 0;
    platform::Rect _rayBoundsRectangle{};
    BriskCharacterReadout _character;  // read at the start of each step
    platform::Ref<platform::BoxCollider2D> _boxCollider;
    platform::Ref<platform::Rigidbody2D> _rigidbody;
    platform::Ref<BriskControllerCharacter> _characterBehavior;
    platform::PhysicsWorld* _physics = nullptr;  // the engine's service; lives as long as the engine
};

}  // namespace game
