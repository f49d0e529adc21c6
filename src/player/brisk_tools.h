#pragma once
// Helpers used all over the game: ray casts that also draw the ray, and timed moves. The
// timed ones are routines the caller starts on one of its own components; they run once
// per frame on game time and end when their target is gone.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace game {

class BriskTools {
public:
    BriskTools() = delete;

    // The ray is drawn whatever the debug flag says.
    static platform::RaycastHit2D BriskRayCast(platform::Engine& engine, platform::Vec2 origin,
                                               platform::Vec2 direction, float distance, std::uint32_t layerMask,
                                               bool debug = false, platform::Color color = platform::Color::White());
    static std::vector<platform::RaycastHit2D> BriskRaycastAll(platform::Engine& engine, platform::Vec2 origin,
                                                               platform::Vec2 direction, float distance,
                                                               std::uint32_t layerMask, bool debug = false,
                                                               platform::Color color = platform::Color::White());
    // "<game time> <message>".
    static void DebugLogTime(platform::Engine& engine, std::string_view message);

    // Eases the local position toward the target; ends with the last step below t = 1, so
    // the target itself is not set (a duration of 0 or less sets it at once).
    static platform::Routine Move(platform::Ref<platform::Object> target, float duration, platform::Vec3 position);
    // Moves the world position from a to b over time seconds until it is within
    // approximationDistance of b (with 0 or less: until it reaches b).
    static platform::Routine MoveFromTo(platform::Ref<platform::Object> target, platform::Vec3 a, platform::Vec3 b,
                                        float time, float approximationDistance);
};

}  // namespace game
