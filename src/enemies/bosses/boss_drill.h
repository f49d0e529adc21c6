#pragma once
// The drill: hops from wall to wall across its arena floor and carries a rotating base with
// four weak points. Only the weak point at the base's current angle counts: Bottom at 0,
// Left at -90, Top at -180, Right at -270. Each one destroyed there turns the base a further
// quarter turn 2 s later; after the fourth and a last turn back to the start the drill dies,
// and 3 s later the arena opens.
#include <string>

#include "enemies/bosses/boss.h"
#include "platform/core/engine.h"

namespace platform {
class BoxCollider2D;
}

namespace game {

class AIReact;
class CameraController;
class EnemyController;
class Health;

class BossDrill : public Boss {
public:
    static constexpr int Dying = 5;                   // `phase` once the drill is dying
    static constexpr float AngleTolerance = 0.01f;    // degrees; a read-back of -89.99997 is -90
    static constexpr float FloorY = -20;              // the arena floor's height for the drill
    static constexpr platform::Vec3 CameraPoint{-3, -20, 0};
    static constexpr platform::Vec2 TurningOffset{0, -2}, StandingOffset{0, -4};
    static constexpr float DeathDelay = 3;

    float SideForce = 8;
    float JumpForce = 8;
    SoundClip LandSfx, RotateSfx;
    platform::Ref<platform::Object> Base;
    platform::Ref<Health> Top, Left, Right, Bottom;
    std::string CollisionEffect;  // the dust at each landing
    bool wasGrounded = false;
    float RotatonSpeed = 0;       // degrees per second; negative turns clockwise, toward the targets
    float rotationTarget = 0;     // 0, -90, -180, -270, -360
    int phase = 0;
    bool canRotate = false;
    bool awake = false;
    bool ready = false;
    platform::Ref<CameraController> sceneCamera;

    BossDrill() { OpenDistance = 400; }

    void Start() override;
    void FixedUpdate() override;

    virtual platform::Routine Dead(float duration);
    virtual platform::Routine Ready();
    virtual platform::Routine Rotate(float duration);
    virtual platform::Routine Jump(float duration);

    // The base's angle read back from its orientation, in (-360, 0].
    float BaseAngle() const;
    // The weak point that counts at `phase` (0 to 3), and the base angle it counts at.
    Health* WeakPoint(int atPhase) const;
    static float PhaseAngle(int atPhase) { return -90.0f * static_cast<float>(atPhase); }
    // Whether two angles are the same orientation, within AngleTolerance.
    static bool SameAngle(float a, float b);

private:
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::BoxCollider2D> _boxCollider;
    platform::Ref<AIReact> _react;

    void Wake();
    void Landed();
    void Sideways();
    // One step of the base's turn toward rotationTarget; true once the turn has ended.
    bool TurnBase(float step);
    bool TurnDone(float angle) const;
    void SetColliderOffset(platform::Vec2 offset);
    void ShakeCamera();
};

}  // namespace game
