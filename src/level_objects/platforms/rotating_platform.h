#pragma once
// A platform that runs a square loop around a pivot found at scene start: down the right
// side, left along the bottom, up the left side, right along the top. Characters standing
// on it are carried by the controller, which reads Direction and Speed.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"

namespace game {

class RotatingPlatform : public platform::Component {
public:
    bool Clockwise = true;  // the loop always runs the one way
    std::uint32_t PivotLayer = 0;
    float Radius = 2;  // half the side of the loop
    float Speed = 1;   // units per second along the loop
    platform::Vec3 Direction{};
    std::array<platform::Vec3, 4> targetPosition{};  // the corners that end sides 0 to 3
    int targetState = 0;                             // 0 down, 1 left, 2 up, 3 right

    void Start() override;
    void FixedUpdate() override;

private:
    static platform::Vec3 SideDirection(int side);
    bool ReachedCorner() const;
};

}  // namespace game
