#pragma once
// The "toward" step the fliers and swimmers move by: the speed times the frame time, negative
// when the creature is past the goal, and none while it is within half a unit of it (where a
// dead zone applies).
namespace game::swim_steps {

inline float Toward(float from, float goal, float speed, float dt) { return from > goal ? -speed * dt : speed * dt; }

// `difference` is the creature's height minus the height it aims for.
inline float TowardHeight(float difference, float speed, float dt) {
    if (difference < 0.5f && difference > -0.5f) return 0;
    return difference > 0 ? -speed * dt : speed * dt;
}

}  // namespace game::swim_steps
