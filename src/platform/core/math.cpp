/*
 * Implements damped smoothing toward a goal and the handling of angles in degrees. The vector
 * forms of SmoothDamp run the scalar one per axis, and SinCosDegrees depends on NormalizeAngle to
 * bring an angle into one turn before testing for quarter turns.
 */
#include "platform/core/math.h"

namespace platform::mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling the library: at x = 1 it gives 0.3683 against 0.3679.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Capping the gap caps the speed; target then moves to stay consistent with the shortened gap.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the goal.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

// The speed limit applies to each axis separately, so a diagonal move can exceed maxSpeed.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed)};
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

float NormalizeAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a = 0.0f;  // -1e-8 + 360 rounds to 360
    return a;
}

void SinCosDegrees(float degrees, float& s, float& c) {
    float a = NormalizeAngle(degrees);
    if (a == 0.0f) { s = 0; c = 1; return; }
    if (a == 90.0f) { s = 1; c = 0; return; }
    if (a == 180.0f) { s = 0; c = -1; return; }
    if (a == 270.0f) { s = -1; c = 0; return; }
    double r = static_cast<double>(a) * 3.14159265358979323846 / 180.0;
    s = static_cast<float>(std::sin(r));
    c = static_cast<float>(std::cos(r));
}

}  // namespace platform::mathf
