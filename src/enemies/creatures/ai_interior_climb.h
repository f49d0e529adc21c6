#pragma once
// Moves an object along the inside faces of a closed space (floor, walls, ceiling): each
// frame six world-axis rays find the surfaces around it, a table of the surfaces, the side
// and the exact angle turns it by quarter turns or sets its move, and it moves by that much
// along its own axes (per frame, not per second).
#include "platform/core/engine.h"

namespace game {

class AIInteriorClimb : public platform::Component {
public:
    float Speed = 0;  // a tenth of it is moved each frame
    bool GoesRightInitially = true;
    bool againstLeft = false, againstRight = false, againstUp = false, againstDown = false;  // within 2
    bool farRight = false, farLeft = false;                                                  // within 6

    static constexpr float NearReach = 2, FarReach = 6;

    bool OnCeiling() const { return againstUp; }
    bool OnFloor() const { return againstDown; }
    bool OnRightWall() const { return againstRight; }
    bool OnLeftWall() const { return againstLeft; }
    bool NearLeft() const { return farLeft; }
    bool NearRight() const { return farRight; }
    bool MovingRight() const { return _direction.x > 0; }
    platform::Vec2 LastDirection() const { return _lastDirection; }

    void ChangeDirection();
    void Disable() { Speed = _orgSpeed = 0; }

    void Awake() override;
    void Start() override {}
    void Update() override;

private:
    float _orgSpeed = 0;
    platform::Vec2 _direction{1, 0};
    platform::Vec2 _lastDirection{0, 0};

    void Look();
    void Decide();
    void Turn(float dx);
    void Go(platform::Vec2 move) { _lastDirection = move; }
};

}  // namespace game
