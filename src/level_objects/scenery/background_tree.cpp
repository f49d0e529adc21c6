/*
 * Sways a tree by chasing random targets for scale and lean. Scale gets a new target on a timer,
 * whereas the lean gets one when it arrives.
 */
#include "level_objects/scenery/background_tree.h"

#include <cmath>

namespace game {

using namespace platform;

void BackgroundTree::Start() {
    _scaleTarget = WiggleScale();
    _rotationTarget = WiggleRotate();
}

void BackgroundTree::Update() {
    float dt = GetTime().DeltaTime();
    Transform& t = GetTransform();
    _accumulator += dt;
    if (_accumulator >= scaleSpeed) {
        _scaleTarget = WiggleScale();
        // Subtracting keeps the surplus: 0.51 against 0.5 carries 0.01 into the next period.
        _accumulator -= scaleSpeed;
    }
    // Each frame covers a share of the remaining gap, 4% for a dt of 0.02 and scaleSpeed 0.5.
    if (scaleSpeed > 0) t.SetLocalScale(mathf::Lerp(t.LocalScale(), _scaleTarget, dt / scaleSpeed));

    float current = t.LocalEulerZ();
    float toGo = mathf::DeltaAngle(current, _rotationTarget);
    float step = rotationSpeed * dt;
    // Snapping within one step prevents overshooting the target.
    if (std::fabs(toGo) <= step) {
        t.SetLocalEulerZ(_rotationTarget);
        _rotationTarget = WiggleRotate();
    } else {
        t.SetLocalEulerZ(current + mathf::Sign(toGo) * step);
    }
}

Vec3 BackgroundTree::WiggleScale() {
    Random& random = GetEngine().GetRandom();
    float x = 1 + random.Range(-scaleDistance, scaleDistance);
    float y = 1 + random.Range(-scaleDistance, scaleDistance);
    return {x, y, 1};
}

float BackgroundTree::WiggleRotate() { return GetEngine().GetRandom().Range(-rotationAmplitude, rotationAmplitude); }

}  // namespace game
