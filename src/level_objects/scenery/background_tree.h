#pragma once
// A tree of the background that sways: its scale wobbles toward a new small target every
// scaleSpeed seconds, and it leans back and forth by a few degrees.
#include "platform/core/engine.h"

namespace game {

class BackgroundTree : public platform::Component {
public:
    float scaleSpeed = 0.5f;       // seconds per scale target
    float scaleDistance = 0.01f;   // how far the scale wobbles from 1
    float rotationSpeed = 1;       // degrees per second
    float rotationAmplitude = 3;   // degrees
    platform::Vec3 _scaleTarget{1, 1, 1};
    float _rotationTarget = 0;  // degrees about z
    float _accumulator = 0;

    void Start() override;
    void Update() override;
    virtual platform::Vec3 WiggleScale();
    virtual float WiggleRotate();
};

}  // namespace game
