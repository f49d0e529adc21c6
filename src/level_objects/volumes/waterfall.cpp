/*
 * Waits briefly after the start, casts a short ray downwards and places one splash if the ray
 * meets a platform or water. The world index picks which splash is used.
 */
#include "level_objects/volumes/waterfall.h"

#include <string>

#include "game/run/global_variables.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {
constexpr int SewerWorld = 9;
constexpr float SplashZ = -5;
}  // namespace

void Waterfall::Start() { StartRoutine(Splash(0.1f)); }

// Cast from the local position as a world point, as the level places waterfalls at the top.
Routine Waterfall::Splash(float duration) {
    co_await Wait(duration);
    const Vec3 at = GetTransform().LocalPosition();
    RaycastHit2D hit = BriskTools::BriskRayCast(GetEngine(), at.xy(), {0, -1}, RayLength,
                                                Layers::GetMask("Platforms", "Water"));
    if (!hit) co_return;
    const char* splash = GlobalVariables::WorldIndex == SewerWorld ? "Environment/SewerFallSplash"
                                                                   : "Environment/WaterFallSplash";
    // The hit only decides whether there is a splash, not where: from y 10 the ray reaches down to
    // 8, but the splash sits at 9.
    if (!GetEngine().Instantiate(splash, {at.x, at.y - 1, SplashZ}, 0))
        GetLog().Info(std::string("Warning: ") + splash + " not found!");
}

}  // namespace game
