#pragma once
// Helpers used all over the game: ray casts that also draw the ray, animator setters that
// skip parameters the animator does not declare, and timed fades and moves. The timed ones are routines the caller starts on one of its own components; they run once
// per frame on game time and end when their target is gone.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

class BriskTools {
public:
    BriskTools() = delete;

    // The ray is drawn whatever the debug flag says.
    static platform::RaycastHit2D BriskRayCast(platform::Engine& engine, platform::Vec2 origin,
                                               platform::Vec2 direction, float distance, std::uint32_t layerMask,
                                               bool debug = false, platform::Color color = platform::Color::White());
    // BriskRayCast that casts only when some shape of the mask comes near the ray: else the
    // ray is drawn and misses uncast. For masks of a few shapes far apart (the players); on
    // a tile map's layer the test costs about as much as the ray.
    static platform::RaycastHit2D BriskRayCastIfNear(platform::Engine& engine, platform::Vec2 origin,
                                                     platform::Vec2 direction, float distance,
                                                     std::uint32_t layerMask, bool debug = false,
                                                     platform::Color color = platform::Color::White());
    // The box a ray stays in: from its origin along its direction (made unit, as the physics
    // world makes it) for its distance. Not finite where the ray is not.
    static platform::Rect RayReach(platform::Vec2 origin, platform::Vec2 direction, float distance);
    static std::vector<platform::RaycastHit2D> BriskRaycastAll(platform::Engine& engine, platform::Vec2 origin,
                                                               platform::Vec2 direction, float distance,
                                                               std::uint32_t layerMask, bool debug = false,
                                                               platform::Color color = platform::Color::White());
    // "<game time> <message>".
    static void DebugLogTime(platform::Engine& engine, std::string_view message);

    // Set only a parameter declared with that name and type; nothing for an absent animator.
    static void UpdateAnimatorBool(platform::Animator* animator, std::string_view name, bool value);
    static void UpdateAnimatorFloat(platform::Animator* animator, std::string_view name, float value);
    static void UpdateAnimatorInteger(platform::Animator* animator, std::string_view name, int value);

    // Fades take the target colour's rgb at once and ease its alpha. The image and text fades
    // end with the last step below t = 1 (the exact target alpha is not set); the sprite fade
    // (on the renderer's material colour) ends on the target alpha. A duration of 0 or less
    // sets the colour at once.
    static platform::Routine FadeImage(platform::Ref<platform::Image> image, float duration, platform::Color color);
    static platform::Routine FadeText(platform::Ref<platform::Text> text, float duration, platform::Color color);
    static platform::Routine FadeSprite(platform::Ref<platform::SpriteRenderer> sprite, float duration,
                                        platform::Color color);

    // Eases the local position toward the target; ends with the last step below t = 1, so
    // the target itself is not set (a duration of 0 or less sets it at once).
    static platform::Routine Move(platform::Ref<platform::Object> target, float duration, platform::Vec3 position);
    // The same on the anchored position of the image's rectangle (x and y of the target).
    static platform::Routine MoveImage(platform::Ref<platform::Image> image, float duration, platform::Vec3 position);
    static platform::Routine MoveRect(platform::Ref<platform::RectTransform> rect, float duration,
                                      platform::Vec2 position);
    // Moves the world position from a to b over time seconds until it is within
    // approximationDistance of b (with 0 or less: until it reaches b).
    static platform::Routine MoveFromTo(platform::Ref<platform::Object> target, platform::Vec3 a, platform::Vec3 b,
                                        float time, float approximationDistance);
};

}  // namespace game
