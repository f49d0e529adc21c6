#pragma once
// A walker that, while it senses the player, stops avoiding ledges (it follows the player
// off them) and may walk faster. Each guard takes one of three looks when the scene starts.
#include <cstdint>

#include "platform/core/engine.h"

namespace platform {
class Animator;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class AIReact;
class AISimpleWalk;
class EnemyController;

class Guard : public platform::Component {
public:
    static constexpr float AttackSpeedFactor = 1.5f;
    static constexpr float WallRayLength = 4;
    static constexpr float HighWallHeight = 1.5f;

    bool StopToAttack = false;     // not read: 2D contacts never reach the 3D handlers it served
    bool SpeedUpToAttack = false;  // walk 1.5 times faster while the sensor reacts
    std::uint32_t WallMask = 0;    // layers of the two wall queries
    float orgSpeed = 0;

    void Start() override;
    void FixedUpdate() override;

    // A wall ahead within 4 units while on ground.
    bool SeesWall() const;
    // A wall ahead of a point 1.5 units above it, within 4 units.
    bool SeesHighWall() const;

private:
    platform::Ref<EnemyController> _controller;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<AISimpleWalk> _walk;
    platform::Ref<AIReact> _react;
    platform::Ref<platform::Rigidbody2D> _rigid;
    platform::Ref<platform::SpriteRenderer> _renderer;

    float Facing() const;
};

}  // namespace game
